/*
 * Lets the user pick a format for each category and a folder, then exports the queue in two
 * phases. InitControls fills the controls from the stored settings, and OnOk writes them back,
 * checks the folder and closes the dialog. RunAfterClose then runs the batch while the dialog
 * object still exists, so it can use the queue, the accepted folder and the history box. The
 * category index ties everything together: check boxes, format lists, id tables and the settings
 * arrays share it.
 */
#include "export/pane/batch_resource_dialog.h"

#include "appcore/app_profile.h"
#include "appcore/folder_tree.h"
#include "appcore/profile_store.h"
#include "appui/control_text.h"
#include "controls/history_combo_box.h"
#include "export/core/resource_export_choices.h"
#include "export/pane/export_folder_box.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

namespace kvx {

namespace {

constexpr unsigned kResourcesCaption = 16;  // "Export Resources"
constexpr char kPathSection[] = "Multi-Export";
constexpr char kPathValue[] = "Export Path";

struct CategoryRow {
    const char* label;
    int listId;
    unsigned formats;  // the string whose lines fill the list
};

// The order is the category index used in the settings arrays, so a row can not move alone. Row 7,
// for example, is the sprite row: list id 1010 here, check box id 1016 in kCheckIds, and
// categoryEnabled[7] in the settings.
constexpr CategoryRow kRows[kvx::kBatchCategoryCount] = {
    {"Shape:", 1005, 140},  {"&Morph Shape:", 1018, 141}, {"&Image:", 1006, 139}, {"Soun&d:", 1007, 142},
    {"&Video:", 1017, 143}, {"Fon&t:", 1008, 386},        {"Te&xt:", 1009, 160},  {"Sprite:", 1010, 387},
    {"&Button:", 1011, 141}, {"&Frame:", 1012, 141},      {"&Action:", 1013, 144}, {"&Misc:", 1019, 141},
};

constexpr size_t kSpriteCategory = size_t(kvx::BatchCategory::Sprite);

} // namespace

CMultiExportResourceDlg::CMultiExportResourceDlg(wxWindow* parent, kvx::BatchQueue queue)
    : KxDialog(parent, "Export Resources"), queue_(std::move(queue))
{
    const int margin = FromDIP(10);
    const int gap = FromDIP(6);
    pathBox_ = new CHistoryComboBox(this, kPathBox);
    pathBox_->SetMinSize(wxSize(FromDIP(360), -1));
    auto* browse = new wxButton(this, kBrowse, "Browse");
    browse->Bind(wxEVT_BUTTON, &CMultiExportResourceDlg::OnBrowse, this);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathRow->Add(new wxStaticText(this, wxID_ANY, "Export Path:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(pathBox_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);

    // Four columns hold two categories side by side, a check box and its list each, so twelve
    // categories take six rows. Columns 1 and 3 hold the lists and take the spare width.
    auto* grid = new wxFlexGridSizer(4, gap, margin);
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(3);
    for (size_t i = 0; i < kvx::kBatchCategoryCount; ++i) {
        checks_[i] = new wxCheckBox(this, kCheckIds[i], kRows[i].label);
        formats_[i] = new wxChoice(this, kRows[i].listId);
        FillComboFromString(formats_[i], kRows[i].formats);
        // The index is captured by value because the handler runs long after the loop has ended.
        checks_[i]->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent& event) {
            formats_[i]->Enable(event.IsChecked());
            if (i == kSpriteCategory) UpdateSpriteFrames();
        });
        grid->Add(checks_[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(formats_[i], 1, wxEXPAND);
    }
    // The sprite format decides whether frames may be exported, so a new choice has to refresh
    // that check box as well.
    formats_[kSpriteCategory]->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateSpriteFrames(); });
    spriteFrames_ = new wxCheckBox(this, kSpriteFrames, "&Export Frames of Sprite");
    spriteFrames_->Bind(wxEVT_CHECKBOX, [](wxCommandEvent& event) {
        kvx::GetBatchExportSettings().exportSpriteFrames = event.IsChecked();
    });

    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    ok->Bind(wxEVT_BUTTON, &CMultiExportResourceDlg::OnOk, this);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(pathRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(spriteFrames_, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(buttons, 0, wxEXPAND | wxALL, margin);
    SetSizerAndFit(all);
}

void CMultiExportResourceDlg::InitControls()
{
    // The section is set first, since it tells the box which history to load and how many entries
    // to keep.
    pathBox_->SetHistorySection(kHistorySection, kHistoryMax);
    pathBox_->LoadHistory();
    // The stored choices, or the defaults when none are stored.
    kvx::BatchExportSettings& settings = kvx::GetBatchExportSettings();
    kvx::LoadBatchSettings(kvx::AppProfile(), settings);
    for (size_t i = 0; i < kvx::kBatchCategoryCount; ++i) {
        checks_[i]->SetValue(settings.categoryEnabled[i] != 0);
        formats_[i]->Enable(settings.categoryEnabled[i] != 0);
        const int format = settings.categoryFormat[i];
        // A stored index beyond the end of the list falls back to the first entry: with three
        // formats, 2 stays 2 while 5 becomes 0.
        formats_[i]->SetSelection(format < int(formats_[i]->GetCount()) ? format : 0);
    }
    spriteFrames_->SetValue(settings.exportSpriteFrames);
    // Setting values from code sends no check box or choice events, so the handlers have not run
    // and the state is brought in line here.
    UpdateSpriteFrames();
    const std::string stored = kvx::AppProfile().GetString(kPathSection, kPathValue, "");
    // Without a stored path the box starts at the user's documents folder instead of empty, which
    // OnOk would refuse.
    pathBox_->SetValue(stored.empty() ? wxStandardPaths::Get().GetDocumentsDir() : wxString::FromUTF8(stored));
}

// Called at the start and after each change of the sprite check box or its format. Turning sprites
// off also clears the frames box; a format that does not allow frames only disables it and leaves
// its tick.
void CMultiExportResourceDlg::UpdateSpriteFrames()
{
    const bool allowed = checks_[kSpriteCategory]->GetValue() && kvx::SpriteFramesAllowed(formats_[kSpriteCategory]->GetSelection());
    if (!checks_[kSpriteCategory]->GetValue()) spriteFrames_->SetValue(false);
    spriteFrames_->Enable(allowed);
}

void CMultiExportResourceDlg::OnBrowse(wxCommandEvent&) { BrowseFolderInto(*pathBox_, this); }

void CMultiExportResourceDlg::OnOk(wxCommandEvent&)
{
    // An empty result means the user has already been told, so the dialog just stays open.
    const std::string folder = RequiredFolderOf(*pathBox_);
    if (folder.empty()) return;
    kvx::BatchExportSettings& settings = kvx::GetBatchExportSettings();
    // Loading first keeps the stored fields this dialog does not show; the loop then replaces the
    // category choices.
    kvx::LoadBatchSettings(kvx::AppProfile(), settings);
    for (size_t i = 0; i < kvx::kBatchCategoryCount; ++i) {
        settings.categoryEnabled[i] = checks_[i]->GetValue();
        // A list without a selection reports -1, which the cast alone would turn into 255; the
        // lower bound makes it 0.
        settings.categoryFormat[i] = uint8_t(std::max(formats_[i]->GetSelection(), 0));
    }
    // Sprites enabled in format 0 are stored without frame export.
    if (settings.categoryEnabled[kSpriteCategory] && settings.categoryFormat[kSpriteCategory] == 0) settings.exportSpriteFrames = false;
    settings.kind = 0;
    settings.exportResources = 1;
    kvx::SaveBatchSettings(settings, kvx::AppProfile());
    // The choices are saved by now, so a folder that fails either check keeps the dialog open
    // without losing them. The folder is created only after the first check has passed.
    if (!kvx::CheckTargetFolderWritable(folder) || !kvx::EnsureFolderExists(folder, true)) return;
    // A folder set here is the mark of an accepted OK that RunAfterClose looks for.
    folder_ = folder;
    EndModal(wxID_OK);
}

void CMultiExportResourceDlg::RunAfterClose()
{
    if (folder_.empty()) return;
    kvx::BatchRunCounts counts;
    // The progress dialog gets this dialog's parent as its own, because this dialog is no longer
    // on screen. The action value 2 is not negative, so the FLA settings are held for the run.
    const bool ran = kvx::RunBatch(GetParent(), folder_, queue_, 2, counts);
    if (!ran) return;
    // Path and history are kept only after a batch that was not refused. A run the user cancelled
    // counts too, as RunBatch returns true for it.
    kvx::AppProfile().SetString(kPathSection, kPathValue, folder_);
    pathBox_->SetValue(wxString::FromUTF8(folder_));
    pathBox_->AddHistoryItem(pathBox_->GetValue(), false);
    pathBox_->SaveHistory();
    kvx::ShowBatchSummary(kResourcesCaption, counts, folder_);
}

void RunBatchResourceExport(wxWindow* parent, BatchQueue queue)
{
    // The dialog lives on the stack until its batch is over, which RunAfterClose relies on.
    CMultiExportResourceDlg dialog(parent, std::move(queue));
    if (dialog.ShowModal() == wxID_OK) dialog.RunAfterClose();
}

} // namespace kvx
