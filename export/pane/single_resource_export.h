// The single-resource export dialog: the export folder (with its history)
// and a file format for each of the twelve categories, with the presets
// Default, FLA and SWF, and "Export Frames of Sprite". A category's format
// box is enabled only when something of it is checked in the resource
// tree. It exports nothing itself: after OK the caller reads Choices().
#pragma once

#include "appui/kx_dialog.h"
#include "export/core/resource_export_choices.h"

#include <array>

namespace kvx {

class CHistoryComboBox;

} // namespace kvx
class wxCheckBox;
class wxChoice;
class wxRadioButton;

namespace kvx {
class CResourceTree;
}

namespace kvx {

class CSingleResourceExport : public KxDialog {
public:
    // Control ids.
    static constexpr int kDefault = 1099;
    static constexpr int kFla = 1100;
    static constexpr int kSwf = 1102;
    static constexpr int kCustom = 1103;
    static constexpr int kSpriteFrames = 1063;
    static constexpr int kPathBox = 1123;
    static constexpr int kBrowse = 1117;

    CSingleResourceExport(wxWindow* parent, const kvx::CResourceTree& tree);

    const kvx::ResourceExportChoices& Choices() const { return choices_; }
    wxChoice* FormatBox(kvx::TreeCategory category) const { return boxes_[size_t(category)]; }

private:
    void InitControls() override;
    void ApplyPreset(kvx::ResourcePreset preset);
    void OnPreset(wxCommandEvent& event);
    void OnFormatChange(wxCommandEvent& event);
    void OnSpriteFramesCheck(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);

    const kvx::CResourceTree& tree_;
    kvx::ResourceExportChoices choices_;
    std::string movieFileName_;
    std::array<wxChoice*, kvx::kTreeCategoryCount> boxes_{};
    wxRadioButton* presets_[4] = {};  // Default, FLA, SWF, Custom
    wxCheckBox* spriteFrames_ = nullptr;
    CHistoryComboBox* pathBox_ = nullptr;
};

} // namespace kvx
