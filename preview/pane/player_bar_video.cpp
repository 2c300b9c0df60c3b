// The player bar while a video file plays: its buttons and slider drive the
// video player through its calls, and it follows the video's time (whole
// seconds on the slider).
#include "preview/pane/player_bar.h"

#include "controls/flat_button.h"
#include "controls/ribbon_slider.h"
#include "preview/core/video_calls.h"
#include "preview/pane/flash_dlg.h"
#include "preview/pane/video_panel.h"

#include <algorithm>

namespace kvx {

namespace {

namespace xf = kvx::XML_FUNC;

constexpr int kVideoInfoAttempts = 6;
// Timer 1200's period.
constexpr int kVideoFollowMs = 500;
// Back and forward in a video: seconds.
constexpr int kVideoStep = 5;

} // namespace

bool CPlayerBar::InVideoMode() const { return videoHost_ && videoHost_->ShowsVideo(); }

std::string CPlayerBar::CallVideo(const std::string& request) const
{
    return videoHost_->GetVideoPlayer()->CallFunction(request);
}

void CPlayerBar::ResetVideoInfoPoll()
{
    videoInfoDone_ = false;
    videoInfoAttempts_ = 0;
    if (!videoTimer_.IsRunning()) videoTimer_.Start(kVideoFollowMs);
    FollowVideo();
}

void CPlayerBar::FollowVideo()
{
    if (!InVideoMode()) {
        // The movie's bar again, as its model has it.
        videoTimer_.Stop();
        position_->SetTimeFormat(false);
        ShowModel();
        return;
    }
    const CVideoPanel& video = *videoHost_->GetVideoPlayer();
    const bool loaded = video.Movie().IsLoaded();
    if (loaded && !videoInfoDone_ && videoInfoAttempts_ < kVideoInfoAttempts) {
        const bool known = kvx::QueryVideoInfo([this](const std::string& request) { return CallVideo(request); });
        // After the last attempt the page is filled with what there is.
        if (known || ++videoInfoAttempts_ >= kVideoInfoAttempts) {
            videoInfoDone_ = true;
            if (onVideoInfo_) onVideoInfo_();
        }
    }
    const int total = loaded ? xf::CXmlNumber::ParseReply(CallVideo(kvx::VideoCall("getTotalTime"))) : 0;
    position_->SetTimeFormat(true);
    // A video fits itself: no zoom.
    if (zoom_->IsEnabled()) zoom_->Enable(false);
    if (position_->IsEnabled() != loaded) position_->Enable(loaded);
    // Only a change: setting the state again would drop a press in progress.
    ForEachButton([this, loaded, total](VisualPngBtn& button) {
        const bool enabled = loaded && (&button == &play_ || total >= 2);
        if ((button.GetState() == VisualPngBtn::kDisabled) == enabled) button.SetDisabled(!enabled);
    });
    const bool playing = loaded && video.IsPlaying();
    play_.SetCommandId(playing ? kvx::kCmdBarStop : kvx::kCmdBarPlay);
    play_.SetPlaying(playing);
    if (position_->PressedPart() != RibbonSlider::kNoPart) return;
    if (position_->GetMin() != 0 || position_->GetMax() != std::max(0, total)) position_->SetRange(0, std::max(0, total));
    position_->SetPos(loaded ? xf::CXmlNumber::ParseReply(CallVideo(kvx::VideoCall("getTime"))) : 0);
}

bool CPlayerBar::RunVideoCommand(int command, int value)
{
    if (!videoHost_->GetVideoPlayer()->Movie().IsLoaded()) return true;
    const auto setTime = [this](int seconds) {
        xf::CXmlNumber time;
        time.SetValue(std::max(0, seconds));
        CallVideo(kvx::VideoCall("setTime", time));
    };
    switch (command) {
    case kvx::kCmdBarPlay: CallVideo(kvx::VideoCall("play")); break;
    case kvx::kCmdBarStop: CallVideo(kvx::VideoCall("pause")); break;
    case kvx::kCmdBarForward: setTime(std::min(position_->GetPos() + kVideoStep, position_->GetMax())); break;
    case kvx::kCmdBarBack: setTime(position_->GetPos() - kVideoStep); break;
    case kvx::kCmdBarPosition: setTime(value); break;
    case kvx::kCmdBarAutoFit:
    case kvx::kCmdBarActualSize: {
        const xf::CXmlBoolean fit(command == kvx::kCmdBarAutoFit);
        CallVideo(kvx::VideoCall("autoFit", fit));
        autoFit_->SetChecked(fit.value);
        actualSize_->SetChecked(!fit.value);
        break;
    }
    default: return false;
    }
    FollowVideo();
    return true;
}

} // namespace kvx
