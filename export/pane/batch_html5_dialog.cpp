#include "export/pane/batch_html5_dialog.h"

#include "app/core/folder_tree.h"
#include "app/ui/folder_dialog.h"
#include "app/ui/message_box.h"
#include "controls/history_combo_box.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

namespace {

constexpr unsigned kEmptyPath = 241;  // "The export path can not be empty, …"
constexpr unsigned kCaption = 62024;  // "Export HTML5"

} // namespace

CDlgExportHTML5::CDlgExportHTML5(wxWindow* parent, kvx::BatchQueue queue)
    : KxDialog(parent, "Export HTML5"), queue_(std::move(queue))
{
    const int margin = FromDIP(10);
    const int gap = FromDIP(6);
    pathBox_ = new CHistoryComboBox(this, kPathBox);
    pathBox_->SetMinSize(wxSize(FromDIP(360), -1));
    auto* browse = new wxButton(this, kBrowse, "Browse");
    browse->Bind(wxEVT_BUTTON, &CDlgExportHTML5::OnBrowse, this);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathRow->Add(new wxStaticText(this, wxID_ANY, "Export Path:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(pathBox_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);

    auto* noteRow = new wxBoxSizer(wxHORIZONTAL);
    noteRow->Add(new wxStaticBitmap(this, 1318, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
                 wxRIGHT, gap);
    auto* note = new wxStaticText(
        this, 1343,
        "Convert SWF files to HTML 5 animations,allowing you to reuse Flash content on devices without a Flash player "
        "(such as iPhones and iPads). Each converted HTML 5 animation will be saved in a sub-folder below the defined "
        "export path.");
    note->Wrap(FromDIP(400));
    noteRow->Add(note, 1);

    auto* ok = new wxButton(this, wxID_OK, "Ok");
    ok->SetDefault();
    ok->Bind(wxEVT_BUTTON, &CDlgExportHTML5::OnOk, this);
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

void CDlgExportHTML5::InitControls()
{
    pathBox_->SetHistorySection(kHistorySection, kHistoryMax);
    if (pathBox_->LoadHistory() > 0) pathBox_->SetSelection(0);
    else pathBox_->SetValue(wxStandardPaths::Get().GetDocumentsDir());
}

void CDlgExportHTML5::OnBrowse(wxCommandEvent&)
{
    CFolderDialog dialog(pathBox_->GetValue(), this);
    if (dialog.DoModal() == wxID_OK) pathBox_->SetValue(dialog.GetFolderPath());
}

void CDlgExportHTML5::OnOk(wxCommandEvent&)
{
    const std::string folder = pathBox_->GetValue().utf8_string();
    if (folder.empty()) {
        MessageBoxFormatId(wxOK | wxICON_EXCLAMATION, kEmptyPath, {});
        pathBox_->SetFocus();
        return;
    }
    if (!kvx::EnsureFolderExists(folder, true)) {
        pathBox_->SetFocus();
        return;
    }
    kvx::StoreBatchTarget(2, 0);
    if (!kvx::CheckTargetFolderWritable(folder)) return;
    kvx::BatchRunCounts counts;
    if (!kvx::RunBatch(this, folder, queue_, -1, counts)) return;
    kvx::ShowBatchSummary(kCaption, counts, folder);
    pathBox_->AddHistoryItem(pathBox_->GetValue(), false);
    pathBox_->SaveHistory();
    EndModal(wxID_OK);
}
