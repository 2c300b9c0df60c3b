// The player bar while a video file plays: its buttons and slider drive the
// video player through its calls, and it follows the video's time (whole
// seconds on the slider).
#include "preview/pane/player_bar.h"

#include "controls/ribbon_slider.h"
#include "preview/core/video_calls.h"
#include "preview/pane/flash_dlg.h"
#include "preview/pane/video_panel.h"

#include <algorithm>

namespace {

namespace xf = kvx::XML_FUNC;

constexpr int kVideoInfoAttempts = 6;
// Back and forward in a video: seconds.
constexpr int kVideoStep = 5;

} // namespace

bool CPlayerBar::InVideoMode() const { return videoHost_ && videoHost_->ShowsVideo(); }

std::string CPlayerBar::CallVideo(const std::string& request) const
{
    return videoHost_->GetVideoPlayer()->CallFunction(request);
}

void CPlayerBar::FollowVideo()
{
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
    if (!timeShown_) {
        timeShown_ = true;
        position_->SetTimeFormat(true);
    }
    // A video has no zoom: it fits itself.
    if (zoom_->IsEnabled()) zoom_->Enable(false);
    if (position_->IsEnabled() != loaded) position_->Enable(loaded);
    // Only a change: setting the state again would drop a press in progress.
    ForEachButton([this, loaded, total](VisualPngBtn& button) {
        const bool enabled = loaded && (&button == &play_ || total >= 2);
        if ((button.GetState() == VisualPngBtn::kDisabled) == enabled) button.SetDisabled(!enabled);
    });
    play_.SetPlaying(loaded && video.IsPlaying());
    if (position_->PressedPart() != RibbonSlider::kNoPart) return;
    if (position_->GetMin() != 0 || position_->GetMax() != std::max(0, total)) position_->SetRange(0, std::max(0, total));
    position_->SetPos(loaded ? xf::CXmlNumber::ParseReply(CallVideo(kvx::VideoCall("getTime"))) : 0);
}

void CPlayerBar::OnVideoCommand(wxCommandEvent& event)
{
    if (!videoHost_->GetVideoPlayer()->Movie().IsLoaded()) return;
    const auto setTime = [this](int seconds) {
        xf::CXmlNumber time;
        time.SetValue(std::max(0, seconds));
        CallVideo(kvx::VideoCall("setTime", time));
    };
    switch (event.GetId()) {
    case kPlayId: CallVideo(kvx::VideoCall(videoHost_->GetVideoPlayer()->IsPlaying() ? "pause" : "play")); break;
    case kBackId: setTime(0); break;
    case kPreviousId: setTime(position_->GetPos() - kVideoStep); break;
    case kPositionId: setTime(event.GetInt()); break;
    default: event.Skip(); return;
    }
    FollowVideo();
}
