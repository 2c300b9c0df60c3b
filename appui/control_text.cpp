/*
 * Turns string-table texts into what controls show: both functions load a string by id and convert
 * it for wx.
 */
#include "appui/control_text.h"

#include "appcore/display_helpers.h"
#include "appcore/lang_manager.h"
#include "appui/wx_text.h"

#include <wx/ctrlsub.h>
#include <wx/window.h>

namespace kvx {

void FillComboFromString(wxItemContainer* combo, unsigned id)
{
    if (!combo) return;
    std::u16string text;
    LoadLangString(text, id);
    for (const std::u16string& item : SplitComboItems(text)) combo->Append(kvx::ToWx(item));
}

wxString GetControlTooltipText(const wxWindow* control)
{
    // Ids that wx assigns itself are negative; the cast below would turn them into huge table ids.
    if (!control || control->GetId() <= 0) return {};
    std::u16string text;
    LoadLangString(text, static_cast<unsigned>(control->GetId()));
    // "Open a movie\nOpen" gives "Open".
    const size_t lf = text.find(u'\n');
    return kvx::ToWx(lf == std::u16string::npos ? text : text.substr(lf + 1));
}

} // namespace kvx
