/*
 * Moves a folder between a combo box and its dialog, with the box's text as the only state.
 */
#include "export/pane/export_folder_box.h"

#include "appui/folder_dialog.h"
#include "appui/message_box.h"

#include <wx/combobox.h>

namespace kvx {

namespace {

constexpr unsigned kEmptyPathMessage = 241;  // "The export path can not be empty, …"

} // namespace

void BrowseFolderInto(wxComboBox& box, wxWindow* parent)
{
    CFolderDialog dialog(box.GetValue(), parent);
    if (dialog.DoModal() == wxID_OK) box.SetValue(dialog.GetFolderPath());
}

std::string RequiredFolderOf(wxComboBox& box)
{
    // Only emptiness is tested here; whether the folder can be written is for the caller to check.
    std::string folder = box.GetValue().utf8_string();
    if (folder.empty()) {
        MessageBoxFormatId(wxOK | wxICON_EXCLAMATION, kEmptyPathMessage, {});
        box.SetFocus();
    }
    return folder;
}

} // namespace kvx
