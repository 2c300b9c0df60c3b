// The player bar below the preview: the big play/pause button, the back
// (first frame) and previous (one frame back) buttons, the position slider
// with its "frame/frames" caption and the zoom slider. It follows the
// player's frame as the movie plays and drives the player from the user's
// presses and drags.
#pragma once

#include "controls/player_buttons.h"

#include <wx/panel.h>
#include <wx/timer.h>

class CPlayerView;
class FocusCaption;
class PlayerSlider;
class RibbonSlider;

class CPlayerBar : public wxPanel {
public:
    static constexpr int kPositionId = 1096;
    static constexpr int kZoomId = 1097;
    static constexpr int kPlayId = 1098;
    static constexpr int kBackId = 1099;
    static constexpr int kPreviousId = 1100;

    bool Create(wxWindow* parent, wxWindowID id, CPlayerView* player);

    PlayerSlider* Position() const { return position_; }
    FocusCaption* PositionCaption() const { return caption_; }
    RibbonSlider* ZoomSlider() const { return zoom_; }
    PlayerBigButton& PlayButton() { return play_; }
    // Takes the player's frame, length and state into the controls.
    void FollowPlayer();

private:
    void PlaceControls();
    void OnPaint(wxPaintEvent& event);
    void OnCommand(wxCommandEvent& event);
    void ForEachButton(const std::function<void(VisualPngBtn&)>& action);

    CPlayerView* player_ = nullptr;
    PlayerBigButton play_;
    PlayerPictureButton back_{PlayerButton::kBack};
    PlayerPictureButton previous_{PlayerButton::kPrevious};
    PlayerSlider* position_ = nullptr;
    FocusCaption* caption_ = nullptr;
    RibbonSlider* zoom_ = nullptr;
    wxTimer follow_;
};
