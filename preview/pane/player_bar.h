// The player bar below the preview: the big play/pause button, the back and
// forward buttons (ten frames each), the position slider with its
// "frame/frames" caption, the zoom slider, "Auto Fit", "Keep Original Size"
// and the background colour button. What each does lives in PlayerBarModel;
// this window shows the model and runs its timers.
#pragma once

#include "controls/player_buttons.h"
#include "preview/core/player_bar_model.h"

#include <functional>
#include <string>

#include <wx/panel.h>
#include <wx/timer.h>

namespace kvx {

class CFlashDlg;
class CPlayerView;
class FlatBitmapButton;
class FlatColorButton;
class FocusCaption;
class PlayerSlider;
class RibbonSlider;

class CPlayerBar : public wxPanel {
public:
    CPlayerBar();
    ~CPlayerBar() override;

    bool Create(wxWindow* parent, wxWindowID id, CPlayerView* player);

    PlayerSlider* Position() const { return position_; }
    FocusCaption* PositionCaption() const { return caption_; }
    RibbonSlider* ZoomSlider() const { return zoom_; }
    FlatBitmapButton* AutoFitButton() const { return autoFit_; }
    FlatBitmapButton* ActualSizeButton() const { return actualSize_; }
    FlatColorButton* ColourButton() const { return colour_; }
    PlayerBigButton& PlayButton() { return play_; }
    PlayerPictureButton& BackButton() { return back_; }
    PlayerPictureButton& ForwardButton() { return forward_; }
    kvx::PlayerBarModel& Model() { return *model_; }
    bool FrameTimerRunning() const { return frameTimer_.IsRunning(); }

    // The frame timer's tick: the slider and the big button follow the
    // player (and a load not yet taken in is taken in first).
    void FollowPlayer();
    // Runs a bar command (kCmdBar…): the menu's Play and Stop come here too.
    void RunCommand(int command, int value = 0);
    // A new selection.
    void ResetPlayback();
    // Edit mode on (the shape editor to drive) or off (null).
    void SetEditMode(kvx::BarShapeEditor* editor);
    // The player's window changed size: the bar's fit mode again.
    void ReapplyFit();
    // A background picked here or in the Player menu: saved, shown by the
    // colour button and the preview (or the shape editor in edit mode).
    void ChooseBackground(uint32_t rgb);
    // Called when a new background makes the thumbnails stale.
    void SetBackgroundChanged(std::function<void()> changed) { backgroundChanged_ = std::move(changed); }

    // While the host shows its video player, the bar drives that instead.
    void SetVideoHost(CFlashDlg* host) { videoHost_ = host; }
    bool InVideoMode() const;
    // The video player started a video: its facts are asked for again, at
    // most six times, until it knows them; then the callback runs.
    void ResetVideoInfoPoll();
    void SetVideoInfoCallback(std::function<void()> callback) { onVideoInfo_ = std::move(callback); }

private:
    void PlaceControls();
    void ShowModel();
    void OnPaint(wxPaintEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnColourChosen(wxCommandEvent& event);
    void ForEachButton(const std::function<void(VisualPngBtn&)>& action);
    void FollowVideo();
    // A bar command while the video player shows; false for one it leaves to the movie.
    bool RunVideoCommand(int command, int value);
    std::string CallVideo(const std::string& request) const;

    CPlayerView* player_ = nullptr;
    std::unique_ptr<kvx::PlayerBarModel> model_;
    PlayerBigButton play_;
    PlayerPictureButton back_{PlayerButton::kPrevious};
    PlayerPictureButton forward_{PlayerButton::kBack};
    PlayerSlider* position_ = nullptr;
    FocusCaption* caption_ = nullptr;
    RibbonSlider* zoom_ = nullptr;
    FlatBitmapButton* autoFit_ = nullptr;
    FlatBitmapButton* actualSize_ = nullptr;
    FlatColorButton* colour_ = nullptr;
    wxTimer frameTimer_;
    wxTimer fitTimer_;
    bool loadPending_ = false;
    std::function<void()> backgroundChanged_;
    // Timer 1200: while the video player shows, the bar follows it.
    wxTimer videoTimer_;
    CFlashDlg* videoHost_ = nullptr;
    bool videoInfoDone_ = false;
    int videoInfoAttempts_ = 0;
    std::function<void()> onVideoInfo_;
};

} // namespace kvx
