// The preview area: the caption strip above one of its display modes, the
// player, the ActionScript source view, a category's thumbnails or the
// sound view.
#pragma once

#include "browser/core/selection_views.h"

#include <wx/panel.h>

class CMovieCaption;
class CPlayerView;
class CScintillaWnd;
class wxListBox;
class wxSimplebook;

class CChildView : public wxPanel {
public:
    enum class Mode : int { Player = 0, Code, Thumbnails, Sound };

    bool Create(wxWindow* parent, wxWindowID id);

    void SetMode(Mode mode);
    Mode GetMode() const { return mode_; }
    void ShowThumbnails(const kvx::ThumbnailListState& list);

    CMovieCaption* Caption() const { return caption_; }
    CPlayerView* Player() const { return player_; }
    CScintillaWnd* CodeView() const { return code_; }
    wxListBox* ThumbnailList() const { return thumbnails_; }

private:
    CMovieCaption* caption_ = nullptr;
    wxSimplebook* book_ = nullptr;
    CPlayerView* player_ = nullptr;
    CScintillaWnd* code_ = nullptr;
    wxListBox* thumbnails_ = nullptr;
    Mode mode_ = Mode::Player;
};
