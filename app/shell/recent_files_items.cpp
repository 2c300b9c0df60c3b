#include "app/shell/recent_files_items.h"

#include "app/shell/frame_commands.h"
#include "appcore/history_records.h"
#include "appcore/recent_files_menu.h"
#include "appui/window_translation.h"

namespace kvx {

namespace {

constexpr unsigned kNoRecentFile = 385; // "None", also the item's command

} // namespace

void FillRecentFilesMenu(wxMenu& menu)
{
    while (menu.GetMenuItemCount() > 0) menu.Destroy(menu.FindItemByPosition(0));
    const std::vector<std::string>& records = GetRecentFilesRecord().GetRecords();
    const size_t first = FirstRecentShown(records.size());
    for (size_t i = first; i < records.size(); ++i)
        menu.Append(frame_command::IdOf(frame_command::kRecentFirst + unsigned(i - first)),
                    wxString::FromUTF8(records[i]));
    if (records.empty()) menu.Append(frame_command::IdOf(kNoRecentFile), LoadLangText(kNoRecentFile))->Enable(false);
}

} // namespace kvx
