/*
 * Collects a target folder and two FLA options, then runs the batch over the queue it was given.
 * The check boxes mirror the shared FLA settings: StoreChecks writes them there and LoadChecks
 * reads them back, while StoreFlaExportSettings is called separately on OK or after an accepted
 * configuration. OnOk goes through its steps in a fixed order and leaves the dialog open if one
 * fails. The folder joins the history only after a batch that ran.
 */
#include "export/pane/batch_fla_flex_dialog.h"

#include "appcore/app_profile.h"
#include "appcore/folder_tree.h"
#include "appcore/history_records.h"
#include "appcore/profile_store.h"
#include "export/core/fla_export_settings.h"
#include "export/pane/export_configuration_dialog.h"
#include "export/pane/export_folder_box.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

namespace kvx {

namespace {

constexpr unsigned kFlaFlexCaption = 34;  // "Export FLA/FLEX"

} // namespace

CDlgFlaFlexExport::CDlgFlaFlexExport(wxWindow* parent, kvx::BatchQueue queue)
    : KxDialog(parent, "Export FLA/FLEX"), queue_(std::move(queue)),
      history_(std::make_unique<HISTORY_RECORD::CExportPathRecord>())
{
    const int margin = FromDIP(10);
    const int gap = FromDIP(6);
    pathBox_ = new wxComboBox(this, kPathBox, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(360), -1));
    auto* browse = new wxButton(this, kBrowse, "Browse");
    browse->Bind(wxEVT_BUTTON, &CDlgFlaFlexExport::OnBrowse, this);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathRow->Add(new wxStaticText(this, wxID_ANY, "Export Path:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(pathBox_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);

    forceFla_ = new wxCheckBox(this, kForceFla,
                               "Export All to FLA (Uncheck this option to convert file to related format)");
    staticText_ = new wxCheckBox(this, kStaticTextToShape, "Con&vert static text to shape");
    // One tick writes both boxes to the shared settings, so Cancel has nothing to undo them with.
    for (wxCheckBox* box : {forceFla_, staticText_}) box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { StoreChecks(); });

    auto* advanced = new wxButton(this, kAdvanced, "Advanced>>");
    advanced->Bind(wxEVT_BUTTON, &CDlgFlaFlexExport::OnAdvanced, this);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    ok->Bind(wxEVT_BUTTON, &CDlgFlaFlexExport::OnOk, this);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(advanced);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(pathRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(forceFla_, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(staticText_, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(buttons, 0, wxEXPAND | wxALL, margin);
    SetSizerAndFit(all);
}

// Defined here because the header only forward-declares CExportPathRecord, and unique_ptr needs
// the complete type to delete it.
CDlgFlaFlexExport::~CDlgFlaFlexExport() = default;

void CDlgFlaFlexExport::InitControls()
{
    history_->SetMaxCount(kHistoryMax);
    for (const std::string& folder : history_->GetRecords()) pathBox_->Append(wxString::FromUTF8(folder));
    // Starts on the last record, index 2 of three; with no history the documents folder is offered
    // instead.
    if (pathBox_->GetCount() > 0) pathBox_->SetSelection(int(pathBox_->GetCount()) - 1);
    else pathBox_->SetValue(wxStandardPaths::Get().GetDocumentsDir());
    LoadChecks();
}

void CDlgFlaFlexExport::StoreChecks()
{
    kvx::FlaExportSettings& settings = kvx::GetFlaExportSettings();
    settings.forceAllToFla = forceFla_->GetValue();
    settings.convertStaticTextToShape = staticText_->GetValue();
}

// SetValue sends no wxEVT_CHECKBOX, so loading does not set off StoreChecks halfway through.
void CDlgFlaFlexExport::LoadChecks()
{
    const kvx::FlaExportSettings& settings = kvx::GetFlaExportSettings();
    forceFla_->SetValue(settings.forceAllToFla != 0);
    staticText_->SetValue(settings.convertStaticTextToShape != 0);
}

void CDlgFlaFlexExport::OnBrowse(wxCommandEvent&) { BrowseFolderInto(*pathBox_, this); }

void CDlgFlaFlexExport::OnAdvanced(wxCommandEvent&)
{
    // Brings the shared settings up to date before they are handed to the configuration dialog.
    // The boxes are reloaded afterwards however it was closed, so they show what the settings then
    // hold.
    StoreChecks();
    CDlgMultiFileExport dialog(this, kvx::GetFlaExportSettings());
    if (dialog.ShowModal() == wxID_OK) kvx::StoreFlaExportSettings();
    LoadChecks();
}

// Each early return keeps the dialog open for another try. The options are stored before the
// folder is tested for writing, so they are kept even if the batch does not start.
void CDlgFlaFlexExport::OnOk(wxCommandEvent&)
{
    const std::string folder = RequiredFolderOf(*pathBox_);
    if (folder.empty()) return;
    StoreChecks();
    kvx::StoreFlaExportSettings();
    kvx::StoreBatchTarget(1, 0);
    if (!kvx::CheckTargetFolderWritable(folder)) return;
    kvx::BatchRunCounts counts;
    if (!kvx::RunBatch(this, folder, queue_, 2, counts)) return;
    // Removing the folder before adding it keeps a reused one from being listed twice and makes it
    // a fresh entry. A batch for which RunBatch returns false does not get this far, so the
    // history stays as it was.
    history_->RemoveRecord(folder);
    history_->AddRecord(folder);
    kvx::ShowBatchSummary(kFlaFlexCaption, counts, folder);
    EndModal(wxID_OK);
}

} // namespace kvx
