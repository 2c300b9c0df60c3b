/*
 * Lays out the window both HTML5 export dialogs use and lets Ok reach the derived class's
 * ExportToFolder only with a usable folder. InitControls fills the path box, Browse or typing
 * changes it, and OnOk reads it back. OnOk does not close the dialog itself: the derived export
 * decides that, through RememberFolderAndClose when the folder is to be kept.
 */
#include "export/pane/html5_folder_dialog.h"

#include "appcore/folder_tree.h"
#include "controls/history_combo_box.h"
#include "export/pane/export_folder_box.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

namespace kvx {

namespace {


} // namespace

CHtml5FolderDialog::CHtml5FolderDialog(wxWindow* parent, const char* historySection, int historyMax,
                                       const char* note)
    : KxDialog(parent, "Export HTML5"), historySection_(historySection), historyMax_(historyMax)
{
    const int margin = FromDIP(10);
    const int gap = FromDIP(6);
    pathBox_ = new CHistoryComboBox(this, kPathBox);
    pathBox_->SetMinSize(wxSize(FromDIP(360), -1));
    auto* browse = new wxButton(this, kBrowse, "Browse");
    browse->Bind(wxEVT_BUTTON, &CHtml5FolderDialog::OnBrowse, this);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathRow->Add(new wxStaticText(this, 1116, "Export Path:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(pathBox_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);

    auto* noteRow = new wxBoxSizer(wxHORIZONTAL);
    noteRow->Add(new wxStaticBitmap(this, 1318, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
                 wxRIGHT, gap);
    auto* noteText = new wxStaticText(this, 1343, note);
    noteText->Wrap(FromDIP(400));
    noteRow->Add(noteText, 1);

    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    // OnOk does not skip the event, so wxDialog's own handling of wxID_OK, which would close the
    // window, does not run and a refused folder leaves the dialog open.
    ok->Bind(wxEVT_BUTTON, &CHtml5FolderDialog::OnOk, this);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(pathRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(noteRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(buttons, 0, wxEXPAND | wxALL, margin);
    SetSizerAndFit(all);
}

void CHtml5FolderDialog::InitControls()
{
    // The section and limit go in before LoadHistory, which takes neither as an argument. With no
    // entries loaded, the user's documents folder is the starting value.
    pathBox_->SetHistorySection(historySection_, historyMax_);
    if (pathBox_->LoadHistory() > 0) pathBox_->SetSelection(0);
    else pathBox_->SetValue(wxStandardPaths::Get().GetDocumentsDir());
}

void CHtml5FolderDialog::OnBrowse(wxCommandEvent&) { BrowseFolderInto(*pathBox_, this); }

void CHtml5FolderDialog::OnOk(wxCommandEvent&)
{
    const std::string folder = RequiredFolderOf(*pathBox_);
    if (folder.empty()) return;
    if (!kvx::EnsureFolderExists(folder, true)) {
        pathBox_->SetFocus();
        return;
    }
    ExportToFolder(folder);
}

void CHtml5FolderDialog::RememberFolderAndClose()
{
    // The box is read again here, so the history gets its text and not the string handed to
    // ExportToFolder.
    pathBox_->AddHistoryItem(pathBox_->GetValue(), false);
    pathBox_->SaveHistory();
    EndModal(wxID_OK);
}

} // namespace kvx
