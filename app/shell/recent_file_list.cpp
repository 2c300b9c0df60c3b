#include "app/shell/recent_file_list.h"

#include "appcore/app_profile.h"

#include <memory>
#include <string>

namespace kvx {

namespace {

constexpr char kSection[] = "Recent File List";

std::unique_ptr<wxFileHistory>& Instance()
{
    static std::unique_ptr<wxFileHistory> list;
    return list;
}

std::string EntryName(int index) { return "File" + std::to_string(index + 1); }

} // namespace

wxFileHistory& LoadStdRecentFileList(int maxFiles)
{
    auto& list = Instance();
    list = std::make_unique<wxFileHistory>(maxFiles);
    const ProfileStore& profile = AppProfile();
    // Oldest first, so the most recent ends on top.
    for (int i = maxFiles - 1; i >= 0; --i) {
        const std::string path = profile.GetString(kSection, EntryName(i));
        if (!path.empty()) list->AddFileToHistory(wxString::FromUTF8(path));
    }
    return *list;
}

wxFileHistory* StdRecentFileList() { return Instance().get(); }

void SaveStdRecentFileList()
{
    auto& list = Instance();
    if (!list) return;
    ProfileStore& profile = AppProfile();
    for (int i = 0; i < list->GetMaxFiles(); ++i) {
        if (static_cast<size_t>(i) < list->GetCount()) profile.SetString(kSection, EntryName(i), list->GetHistoryFile(i).utf8_string());
        else profile.DeleteValue(kSection, EntryName(i));
    }
    list.reset();
}

} // namespace kvx
