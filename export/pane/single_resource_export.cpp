/*
 * Collects an export folder and a format per resource category into choices_, for the caller to
 * read after OK. InitControls fills the lists and applies the Default preset. From then on a
 * preset sets all the format boxes, while a change in one box moves the preset to Custom. The
 * formats get into choices_ only in OnExport, which first refuses an empty folder.
 */
#include "export/pane/single_resource_export.h"

#include "appcore/app_profile.h"
#include "appcore/folder_tree.h"
#include "appcore/lang_manager.h"
#include "appcore/paths.h"
#include "appui/control_text.h"
#include "appui/message_box.h"
#include "appui/wx_text.h"
#include "browser/core/resource_tree.h"
#include "controls/history_combo_box.h"
#include "export/pane/export_folder_box.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

namespace kvx {

namespace {


constexpr unsigned kEmptyResourcePath = 241;  // "The export path can not be empty, please input a valid path."
// The category's enum value doubles as its index in boxes_ and in the chosen formats.
constexpr size_t kSpriteBranch = size_t(kvx::TreeCategory::Sprite);

wxString CategoryLabel(size_t category)
{
    std::u16string text;
    LoadLangString(text, kvx::kCategoryNameIds[category]);
    return kvx::ToWx(text) + ":";
}

} // namespace

CSingleResourceExport::CSingleResourceExport(wxWindow* parent, const kvx::CResourceTree& tree)
    : KxDialog(parent, "Export Resources"), tree_(tree)
{
    const int margin = FromDIP(10);
    const int gap = FromDIP(6);

    auto* presetRow = new wxBoxSizer(wxHORIZONTAL);
    presetRow->Add(new wxStaticText(this, wxID_ANY, "Set File Format to:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    // The order is relied on elsewhere by number: presets_[0] is Default and presets_[3] is
    // Custom.
    const std::pair<int, const char*> presets[] = {{kDefault, "Default"}, {kFla, "FLA"}, {kSwf, "SWF"}, {kCustom, "Custom"}};
    for (size_t i = 0; i < std::size(presets); ++i) {
        presets_[i] = new wxRadioButton(this, presets[i].first, presets[i].second, wxDefaultPosition, wxDefaultSize,
                                        i == 0 ? wxRB_GROUP : 0);
        presetRow->Add(presets_[i], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
        // Custom has no handler, as picking it leaves the boxes as they are.
        if (presets[i].first != kCustom) presets_[i]->Bind(wxEVT_RADIOBUTTON, &CSingleResourceExport::OnPreset, this);
    }

    // Four columns hold two pairs of label and box, and the box columns 1 and 3 take the spare
    // width. Category 2 fills cells 4 and 5, the first pair of the second row.
    auto* grid = new wxFlexGridSizer(4, gap, gap);
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(3);
    // One index serves the boxes, the format rows and the category names, so these tables must
    // keep the same order.
    for (size_t i = 0; i < kTreeCategoryCount; ++i) {
        boxes_[i] = new wxChoice(this, kResourceFormatRows[i].boxId);
        boxes_[i]->Disable();
        boxes_[i]->Bind(wxEVT_CHOICE, &CSingleResourceExport::OnFormatChange, this);
        grid->Add(new wxStaticText(this, wxID_ANY, CategoryLabel(i)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(boxes_[i], 1, wxEXPAND);
    }
    spriteFrames_ = new wxCheckBox(this, kSpriteFrames, "&Export Frames of Sprite");
    spriteFrames_->Disable();
    spriteFrames_->Bind(wxEVT_CHECKBOX, &CSingleResourceExport::OnSpriteFramesCheck, this);

    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathBox_ = new CHistoryComboBox(this, kPathBox);
    pathBox_->SetMinSize(wxSize(FromDIP(320), -1));
    auto* browse = new wxButton(this, kBrowse, "Browse");
    browse->Bind(wxEVT_BUTTON, &CSingleResourceExport::OnBrowse, this);
    pathRow->Add(new wxStaticText(this, wxID_ANY, "Export Path:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(pathBox_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);

    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    ok->Bind(wxEVT_BUTTON, &CSingleResourceExport::OnExport, this);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(presetRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(spriteFrames_, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(pathRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(buttons, 0, wxEXPAND | wxALL, margin);
    SetSizerAndFit(all);
}

// Every run starts with the Default preset and "Export Frames of Sprite"
// off; the folder is the one of the last export, else the documents folder.
void CSingleResourceExport::InitControls()
{
    pathBox_->SetHistorySection(kvx::kResourceExportHistory, kvx::kResourceExportHistoryMax);
    pathBox_->LoadHistory();
    choices_.exportSpriteFrames = false;
    spriteFrames_->SetValue(false);
    // The lists must be filled before ApplyPreset can select anything in them.
    for (size_t i = 0; i < kTreeCategoryCount; ++i) FillComboFromString(boxes_[i], kResourceFormatRows[i].listId);
    presets_[0]->SetValue(true);
    ApplyPreset(ResourcePreset::Default);
    // Enabling does not touch the selection: a disabled box still holds the preset's format, and
    // OnExport copies it too.
    const auto enabled = kvx::EnabledFormatBoxes(tree_);
    for (size_t i = 0; i < kTreeCategoryCount; ++i) boxes_[i]->Enable(enabled[i]);
    movieFileName_ = kvx::GetFileNameFromPath(tree_.GetCurrentPath());
    choices_.exportFolder = kvx::LoadResourceExportFolder(
        kvx::AppProfile(), wxStandardPaths::Get().GetDocumentsDir().utf8_string());
    pathBox_->SetValue(wxString::FromUTF8(choices_.exportFolder));
}

void CSingleResourceExport::ApplyPreset(ResourcePreset preset)
{
    const kvx::ResourceFormats formats = kvx::PresetFormats(preset);
    // SetSelection sends no event, so OnFormatChange does not run and the preset does not jump to
    // Custom.
    for (size_t i = 0; i < kTreeCategoryCount; ++i) boxes_[i]->SetSelection(formats[i]);
    spriteFrames_->Enable(preset != ResourcePreset::Default);
}

void CSingleResourceExport::OnPreset(wxCommandEvent& event)
{
    // Only the button being switched on counts.
    if (!event.IsChecked()) return;
    switch (event.GetId()) {
    case kFla: ApplyPreset(ResourcePreset::Fla); break;
    case kSwf: ApplyPreset(ResourcePreset::Swf); break;
    default: ApplyPreset(ResourcePreset::Default); break;
    }
}

void CSingleResourceExport::OnFormatChange(wxCommandEvent& event)
{
    presets_[3]->SetValue(true);
    // Of all the boxes only the sprite one decides whether frames can be exported, so the others
    // leave the check box alone.
    if (event.GetEventObject() == boxes_[kSpriteBranch])
        spriteFrames_->Enable(kvx::SpriteFramesAllowed(boxes_[kSpriteBranch]->GetSelection()));
}

void CSingleResourceExport::OnSpriteFramesCheck(wxCommandEvent& event) { choices_.exportSpriteFrames = event.IsChecked(); }

void CSingleResourceExport::OnBrowse(wxCommandEvent&) { BrowseFolderInto(*pathBox_, this); }

void CSingleResourceExport::OnExport(wxCommandEvent&)
{
    // Trimmed first, so a path of blanks counts as empty and brings the focus back to the box.
    const std::string folder = kvx::TrimBlanks(pathBox_->GetValue().utf8_string());
    if (folder.empty()) {
        MessageBoxFormatId(wxOK | wxICON_EXCLAMATION, kEmptyResourcePath, {});
        pathBox_->SetFocus();
        return;
    }
    // A box without a selection gives -1, which becomes format 0.
    for (size_t i = 0; i < kTreeCategoryCount; ++i) choices_.formats[i] = std::max(boxes_[i]->GetSelection(), 0);
    // The dialog stays open and the folder is not remembered. The formats copied above are
    // overwritten at the next OK.
    if (!kvx::CheckTargetFolderWritable(folder)) return;
    choices_.exportFolder = folder;
    choices_.basePath = kvx::ResourceExportBasePath(folder, movieFileName_);
    // Kept in two places: the profile gives the starting folder of the next run, the history the
    // entries of the drop-down list.
    kvx::SaveResourceExportFolder(kvx::AppProfile(), folder);
    pathBox_->AddHistoryItem(wxString::FromUTF8(folder), false);
    pathBox_->SaveHistory();
    // Changing the sprite format can disable the check box while it is still ticked. The flag
    // would then stay true for a format without frames, so it is cleared here.
    if (!kvx::SpriteFramesAllowed(choices_.formats[kSpriteBranch])) choices_.exportSpriteFrames = false;
    EndModal(wxID_OK);
}

} // namespace kvx
