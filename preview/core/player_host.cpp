/*
 * Runs the preview's player commands on the movie control and frames the current movie at one
 * stage pixel per screen pixel. A movie goes to the control first, and its rectangle is stored
 * only once accepted, because the framing is computed from that stored rectangle and the stored
 * window size. Storing a new window size does not reapply the framing by itself.
 */
#include "preview/core/player_host.h"

#include "preview/core/movie_player.h"
#include "swf/parse/swf_parse.h"

#include <algorithm>

namespace kvx {

namespace {

const char* QualityOf(int command)
{
    switch (command) {
    case kCmdQualityLow: return "Low";
    case kCmdQualityMedium: return "Medium";
    case kCmdQualityHigh: return "High";
    default: return nullptr;
    }
}

int32_t ClampTwips(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

void CPlayer::SetWindowSize(int width, int height)
{
    windowWidth_ = std::max(width, 0);
    windowHeight_ = std::max(height, 0);
}

void CPlayer::ZoomIn()
{
    control_.Zoom(50);
    ++zoomLevel_;
}

void CPlayer::ZoomOut()
{
    // The level is the net number of steps in since the full view, so stepping out stops at that
    // view.
    if (zoomLevel_ <= 0) return;
    control_.Zoom(200);
    --zoomLevel_;
}

void CPlayer::ShowAll()
{
    control_.Zoom(0);
    zoomLevel_ = 0;
}

bool CPlayer::ShowMovie(const std::string& path, const FramePixelRect& rect)
{
    if (!control_.PutMovie(path)) return false;
    movieRect_ = rect;
    ApplyScaleMode();
    return true;
}

bool CPlayer::LoadMovieFile(const std::string& path)
{
    CSWFParse header;
    if (!header.ParseFile(path, true)) return false;
    const TwipsRect& stage = header.GetStageRect();
    return ShowMovie(path, {stage.xmin / 20, stage.xmax / 20, stage.ymin / 20, stage.ymax / 20});
}

void CPlayer::ApplyScaleMode()
{
    const int64_t mw = int64_t(movieRect_.right) - movieRect_.left;
    const int64_t mh = int64_t(movieRect_.bottom) - movieRect_.top;
    // An empty or inverted rectangle has no centre to frame, so the control keeps its current
    // zoom.
    if (mw <= 0 || mh <= 0) return;
    const int64_t ww = windowWidth_, wh = windowHeight_;
    // With a stage from 0 to 550 in a 700-pixel window, x0 is (550 - 700) * 20 / 2 = -1500 and the
    // right edge 12500, leaving 75 pixels of margin on each side.
    const int64_t x0 = int64_t(movieRect_.left) * 20 + ((mw - ww) * 20) / 2;
    const int64_t y0 = int64_t(movieRect_.top) * 20 + ((mh - wh) * 20) / 2;
    // The window's own size in twips: a ratio through single precision
    // would lose a twip on sizes like 700 / 3 and blur the 1:1 picture.
    control_.SetZoomRect(ClampTwips(x0), ClampTwips(y0), ClampTwips(x0 + ww * 20), ClampTwips(y0 + wh * 20));
}

bool CPlayer::Execute(int command)
{
    switch (command) {
    case kCmdZoomIn: ZoomIn(); return true;
    case kCmdZoomOut: ZoomOut(); return true;
    case kCmdShowAll: ShowAll(); return true;
    default: break;
    }
    const char* quality = QualityOf(command);
    if (quality) control_.SetQuality2(quality);
    return quality != nullptr;
}

bool CPlayer::IsEnabled(int command) const
{
    return command != kCmdZoomOut || zoomLevel_ > 0;
}

bool CPlayer::IsChecked(int command) const
{
    const char* quality = QualityOf(command);
    return quality && control_.GetQuality2() == quality;
}

} // namespace kvx
