// The player bar below the preview: the big play/pause button, the back
// (first frame) and previous (one frame back) buttons, the position slider
// with its "frame/frames" caption and the zoom slider. It follows the
// player's frame as the movie plays and drives the player from the user's
// presses and drags.
#pragma once

#include "controls/player_buttons.h"

#include <functional>
#include <string>

#include <wx/panel.h>
#include <wx/timer.h>

class CFlashDlg;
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

    // While the host shows its video player, the bar drives that instead.
    void SetVideoHost(CFlashDlg* host) { videoHost_ = host; }
    bool InVideoMode() const;
    // The video player started a video: its facts are asked for again, at
    // most six times, until it knows them; then the callback runs.
    void ResetVideoInfoPoll() { videoInfoDone_ = false, videoInfoAttempts_ = 0; }
    void SetVideoInfoCallback(std::function<void()> callback) { onVideoInfo_ = std::move(callback); }

private:
    void PlaceControls();
    void OnPaint(wxPaintEvent& event);
    void OnCommand(wxCommandEvent& event);
    void ForEachButton(const std::function<void(VisualPngBtn&)>& action);
    void FollowVideo();
    void OnVideoCommand(wxCommandEvent& event);
    std::string CallVideo(const std::string& request) const;

    CPlayerView* player_ = nullptr;
    PlayerBigButton play_;
    PlayerPictureButton back_{PlayerButton::kBack};
    PlayerPictureButton previous_{PlayerButton::kPrevious};
    PlayerSlider* position_ = nullptr;
    FocusCaption* caption_ = nullptr;
    RibbonSlider* zoom_ = nullptr;
    wxTimer follow_;
    CFlashDlg* videoHost_ = nullptr;
    bool timeShown_ = false;  // the slider shows a video's time
    bool videoInfoDone_ = false;
    int videoInfoAttempts_ = 0;
    std::function<void()> onVideoInfo_;
};
