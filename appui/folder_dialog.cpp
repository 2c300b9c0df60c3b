/*
 * Runs wx's folder dialog: DoModal shows it and keeps the choice, which GetFolderPath answers
 * afterwards.
 */
#include "appui/folder_dialog.h"

#include "appcore/lang_manager.h"
#include "appui/wx_text.h"

#include <wx/dirdlg.h>
#include <wx/filefn.h>

namespace kvx {

namespace {

constexpr unsigned kTitleId = 39;  // "Current Selection"

} // namespace

CFolderDialog::CFolderDialog(const wxString& initialFolder, wxWindow* parent)
    : initialFolder_(initialFolder), parent_(parent)
{
}

int CFolderDialog::DoModal()
{
    std::u16string title;
    LoadLangString(title, kTitleId);
    const wxString start = wxDirExists(initialFolder_) ? initialFolder_ : wxString();
    wxDirDialog dialog(parent_, kvx::ToWx(title), start, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    // A cancel also clears the folder of an earlier DoModal, so the path alone tells the result
    // below.
    path_ = dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    return path_.empty() ? wxID_CANCEL : wxID_OK;
}

} // namespace kvx
