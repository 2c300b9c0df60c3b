// The page under the resource tree on which a shape, image or sound of the
// opened movie is replaced by a file. Choosing a file tries the replacement
// on the character alone, and when it works queues it as a pending edit,
// marks the tree and shows the preview; the movie itself changes only when
// it is saved.
#pragma once

#include "browser/pane/edit_page.h"
#include "controls/anchor_layout.h"
#include "modify/engine/replace_record.h"
#include "swf/parse/tag_table.h"

#include <functional>
#include <memory>

namespace kvx {

class CResourceBar;

} // namespace kvx
class wxButton;
class wxStaticText;
class wxTextCtrl;

namespace kvx {

class CPageEditImage : public CEditPage {
public:
    static constexpr int kPageId = 362;
    static constexpr int kLabelId = 1107;
    static constexpr int kPathId = 8607;
    static constexpr int kBrowseId = 1108;
    static constexpr int kResetId = 1110;
    // The file filters of shapes, images and sounds.
    static constexpr unsigned kShapeFilter = 73;
    static constexpr unsigned kImageFilter = 42;
    static constexpr unsigned kSoundFilter = 43;
    static constexpr unsigned kReplaceFailed = 53;

    explicit CPageEditImage(CResourceBar& bar);
    bool Create(wxWindow* parent);

    void LoadRecord(CSWFTag& record, const wxString& text) override;
    void EnableReset(bool enable) override;
    void OnReset() override;
    void OnBrowse();
    void ResetAll() override;

    // Asks for the replacement file with the filter ("a|b||" form); empty
    // when cancelled. The system's open dialog unless tests set another.
    using FileChooser = std::function<wxString(const wxString& filter)>;
    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    wxTextCtrl* GetPathBox() const { return pathBox_; }
    wxButton* GetResetButton() const { return resetButton_; }

    // The replacement kind and filter of a category; false for the others.
    static bool KindOfCategory(ResourceCategory category, int32_t& kind, unsigned& filter);

private:
    // The selected record when the page replaces its kind, with the kind and filter.
    CSWFTag* SelectedReplaceable(int32_t& kind, unsigned& filter) const;
    // Queues the chosen file for the selected record; false when it did not work.
    bool Replace(const wxString& path);

    CResourceBar& bar_;
    FileChooser chooser_;
    wxStaticText* label_ = nullptr;
    wxTextCtrl* pathBox_ = nullptr;
    wxButton* browseButton_ = nullptr;
    wxButton* resetButton_ = nullptr;
    std::unique_ptr<AnchorLayout> layout_;
};

} // namespace kvx
