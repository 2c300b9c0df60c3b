/*
 * Gives the steps after an export their window side, converting UTF-8 text for the
 * default-application launcher and the message windows; opening and asking pass their outcome
 * back, while showing an error returns nothing.
 */
#include "export/pane/wx_after_export_actions.h"

#include "appui/message_box.h"
#include "appui/message_dialog.h"
#include "util/utf.h"

#include <wx/utils.h>

namespace kvx {

bool WxAfterExportActions::OpenFile(const std::string& path)
{
    return wxLaunchDefaultApplication(wxString::FromUTF8(path));
}

bool WxAfterExportActions::ShowMessage(const std::string& caption, const std::string& text, const std::string& okLabel)
{
    return ShowMessageDialog(wxString::FromUTF8(caption).wc_str(), wxString::FromUTF8(text).wc_str(),
                             wxString::FromUTF8(okLabel).wc_str());
}

void WxAfterExportActions::ShowError(const std::string& text) { kvx::AppMessageBox(NativeUtf8ToWide(text), wxOK); }

} // namespace kvx
