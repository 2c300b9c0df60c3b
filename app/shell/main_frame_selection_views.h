// What the resource tree's selection shows, answered by the main window's
// preview area and information sheet.
#pragma once

#include "browser/core/selection_views.h"

namespace kvx {

class CChildView;
class CDlgInfoSheet;

// Keeps the preview as a reference and the sheet as a plain pointer and deletes neither, so both
// must stay alive for as long as calls arrive here.
class CMainFrameSelectionViews : public kvx::SelectionViews {
public:
    // The sheet may be null while the information pane has none.
    CMainFrameSelectionViews(CChildView& preview, CDlgInfoSheet* sheet) : preview_(preview), sheet_(sheet) {}

    void ResetPlayer() override;
    void PlayMovie(const std::string& path, const kvx::FramePixelRect& frame) override;
    bool PausePlayer() override;
    void ResumePlayer() override;
    void ShowPlayer() override;
    void ShowCodeView() override;
    void ShowThumbnails() override;
    void ShowSoundView() override;
    void PreviewSound(kvx::TreeItemId item) override;
    void PlayVideoFile(const std::string& path) override;
    void CloseVideo() override;
    int CodeDisplayMode() const override;
    void SetCodeText(const std::string& text) override;
    int CodeLineCount() const override;
    kvx::InfoListModel* GeneralPage() override;
    void GeneralPageChanged() override;
    void SetHexRange(int64_t start, int64_t length) override;
    void SetCaption(const std::u16string& text) override;
    void RecalcLayout() override;
    // Hands out the address of this object's own list state, so the result is never null, the
    // caller must not delete it, and it goes stale when this object is destroyed.
    kvx::ThumbnailListState* Thumbnails() override { return &thumbnails_; }
    void ThumbnailsChanged() override;
    void MakeAllThumbnails(const std::function<void(int made)>& made) override;
    void RestartThumbnailCache() override;
    std::vector<kvx::TreeItemId> SelectedThumbnailItems() const override;
    void ClearPages() override;
    void MovieParsed() override;
    void ShowEditPage(kvx::TreeItemId item, const std::u16string& text) override;
    void HideEditPage() override;
    bool FollowInShapeEditor(kvx::TreeItemId item) override;

private:
    CChildView& preview_;
    // Set from the constructor's argument, with no setter declared for a sheet that is made later;
    // because null is allowed, it has to be tested before each use.
    CDlgInfoSheet* sheet_;
    // Held by value, so what callers write through Thumbnails() is still there at their next call.
    kvx::ThumbnailListState thumbnails_;
};

} // namespace kvx
