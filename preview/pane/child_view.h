// The preview area: the caption strip above one of its display modes (the
// player with its bar, the ActionScript source view, the sound view, the
// shape editor with the bar, or a category's thumbnails), laid out by the
// fixed rules of LayoutPreview, with the player commands.
#pragma once

#include "browser/core/selection_views.h"
#include "preview/core/preview_layout.h"

#include <functional>
#include <memory>
#include <vector>
#include <wx/bitmap.h>
#include <wx/panel.h>

namespace kvx {

class CFlashDlg;
class CMovieCaption;
class CPlayerBar;
class CPlayerView;
class CScintillaWnd;
class CSoundView;
class MovieThumbnails;
class ShapeEditWindow;
class ThumbnailList;

} // namespace kvx
class wxUpdateUIEvent;

namespace kvx {
class BarShapeEditor;
class CPlayer;
}

namespace kvx {

class CChildView : public wxPanel {
public:
    CChildView();
    ~CChildView() override;
    enum class Mode : int { Player = 0, Code, Thumbnails, Sound, Edit };
    static constexpr int kPlayerBarId = 1001;
    static constexpr int kThumbnailsId = 1004;

    bool Create(wxWindow* parent, wxWindowID id);

    void ShowPlayerMode();
    void ShowCodeMode();
    void ShowSoundMode();
    void ShowEditMode();
    void ShowThumbnailMode();
    // Player mode for a video file: the video player in place of the movie
    // player, until a movie plays again (CloseVideo).
    void ShowVideoPlayerMode();
    // Plays a video file (UTF-8 path) in the video player; the caption shows its name.
    void PlayVideoFile(const std::string& path);
    // Back to the movie player; the video player closes its video.
    void CloseVideo();
    // The snapshot of what the player shows, at its client size; only in
    // player mode (commands 102 and 103).
    bool IsPreviewInPlayerMode() const;
    wxBitmap PlayerSnapshot() const;
    void SetMode(Mode mode);
    Mode GetMode() const;
    const kvx::PreviewFlags& Flags() const { return flags_; }
    void RecalcLayout();
    void ShowThumbnails(const kvx::ThumbnailListState& list);
    // Makes every shown thumbnail's picture now; `made` hears how many are done.
    void MakeAllThumbnails(const std::function<void(int made)>& made);

    CMovieCaption* Caption() const { return caption_; }
    CFlashDlg* FlashHost() const { return flash_; }
    CPlayerView* Player() const;
    kvx::CPlayer& GetPlayer() const;
    CPlayerBar* PlayerBar() const { return bar_; }
    CScintillaWnd* CodeView() const { return code_; }
    wxWindow* SoundView() const;
    CSoundView* GetSoundView() const { return sound_; }
    ShapeEditWindow* EditGraph() const { return editor_; }
    // A reset of the pending edits: the shape editor, when shown, drops its
    // drawing.
    void RefreshEditGraph();
    // The movie goes away: the shape editor forgets its character without
    // queueing anything, so that hiding it later touches no freed record.
    void DetachEditGraph();
    ThumbnailList* GetThumbnailList() const { return thumbnails_; }
    // The movie changed, or an edit did: every picture is made again.
    void RestartThumbnails();
    // The tree items of the selected thumbnails, in list order.
    std::vector<kvx::TreeItemId> SelectedThumbnailItems() const;

    // The player commands (zoom in and out, show all, the three qualities):
    // run, and their menu items' enabled and checked states.
    bool OnPlayerCommand(int command);
    void OnUpdatePlayerCommand(wxUpdateUIEvent& event, int command);

private:
    void OnPaint(wxPaintEvent& event);
    void OnThumbnailMarks(wxCommandEvent& event);
    void OnThumbnailActivate(wxCommandEvent& event);
    void OnThumbnailFocus(wxCommandEvent& event);
    wxWindow* Part(kvx::PreviewPart part) const;

    bool created_ = false;
    kvx::PreviewFlags flags_{.player = true};
    CMovieCaption* caption_ = nullptr;
    CFlashDlg* flash_ = nullptr;
    CPlayerBar* bar_ = nullptr;
    CScintillaWnd* code_ = nullptr;
    CSoundView* sound_ = nullptr;
    ShapeEditWindow* editor_ = nullptr;
    ThumbnailList* thumbnails_ = nullptr;
    std::unique_ptr<MovieThumbnails> pictures_;
    std::unique_ptr<kvx::BarShapeEditor> editorTarget_;
};

} // namespace kvx
