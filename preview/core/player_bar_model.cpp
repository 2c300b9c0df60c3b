/*
 * Holds the state behind the player bar and turns its commands into calls on the player, the host
 * or, while one is set, the shape editor. OnReadyStateComplete sets the bar up for a new movie,
 * and OnFrameTimer then copies the player's frame and play state back into it. Zoom commands for a
 * movie meet in ApplyZoom, which works out the visible rectangle afresh from the slider. Slider
 * positions count frames from 1, the player from 0.
 */
#include "preview/core/player_bar_model.h"

#include "preview/core/movie_player.h"
#include "preview/core/player_host.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

constexpr int kStepFrames = 10;
constexpr int kFitAfterPlayMs = 50;
constexpr int kFitAfterLoadMs = 20;

int32_t ClampToInt32(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

} // namespace

// The share of the movie to show, so less than 1 enlarges. Whole-number division makes steps:
// every 2 positions past actual size take off 0.05, and every 5 before it add 1. Thus 20 past
// gives 0.5 and 5 before gives 2. The lower limit keeps the share above zero.
double ZoomFactor(int position, bool shapeEditor)
{
    double factor = 1;
    if (position > kZoomSliderActual) factor = 1 - 0.05 * ((position - kZoomSliderActual) / 2);
    else if (position < kZoomSliderActual) factor = (kZoomSliderActual - position) / 5 + 1;
    return std::max(factor, shapeEditor ? 0.1 : 0.05);
}

// Reverses ZoomFactor: 2 gives 5 positions before actual size, 0.5 gives 20 past it. Fractions are
// cut off and the result may lie outside the slider, so OnAutoFit clamps it.
int ZoomSliderPosition(double editorZoom)
{
    if (editorZoom > 1) return int(kZoomSliderActual - (editorZoom - 1) * 5);
    if (editorZoom < 1) return int((1 - editorZoom) / 0.05 * 2 + kZoomSliderActual);
    return kZoomSliderActual;
}

// Scales about the movie's centre and turns pixels into twips. A 550 by 400 movie at 0, 0 with
// factor 0.5 gives 2750, 2000, 8250, 6000.
TwipsBox ZoomedStage(double factor, const FramePixelRect& movie)
{
    const int64_t w20 = 20 * (int64_t(movie.right) - movie.left);
    const int64_t h20 = 20 * (int64_t(movie.bottom) - movie.top);
    const auto fw = int64_t(factor * double(w20));
    const auto fh = int64_t(factor * double(h20));
    const int64_t x = (40 * int64_t(movie.left) + w20 - fw) / 2;
    const int64_t y = (40 * int64_t(movie.top) + h20 - fh) / 2;
    return {ClampToInt32(x), ClampToInt32(y), ClampToInt32(x + fw), ClampToInt32(y + fh)};
}

// Grows one side until the box has the window's shape, because the player would otherwise stretch
// the picture. For an 800 by 400 window, 0, 0, 11000, 8000 grows by 5000 to -2500, 0, 13500, 8000.
TwipsBox WidenedToWindow(const TwipsBox& box, int windowWidth, int windowHeight)
{
    const int64_t w = int64_t(box.right) - box.left, h = int64_t(box.bottom) - box.top;
    if (windowWidth <= 0 || windowHeight <= 0 || w <= 0 || h <= 0) return box;
    TwipsBox wide = box;
    // Compared as w / h against windowWidth / windowHeight without division.
    if (w * windowHeight < h * windowWidth) {
        const int64_t grow = h * windowWidth / windowHeight - w;
        wide.left = ClampToInt32(box.left - grow / 2);
        // Measured from the new left edge, so an odd growth loses no twip to the halving.
        wide.right = ClampToInt32(int64_t(wide.left) + w + grow);
    } else if (w * windowHeight > h * windowWidth) {
        const int64_t grow = w * windowHeight / windowWidth - h;
        wide.top = ClampToInt32(box.top - grow / 2);
        wide.bottom = ClampToInt32(int64_t(wide.top) + h + grow);
    }
    return wide;
}

bool PlayerBarModel::Loaded() const { return player_.GetReadyState() == MoviePlayer::kLoaded; }

void PlayerBarModel::Initialise()
{
    frameTimer_ = false;
    OnActualSize();
    buttonsEnabled_ = false;
    zoomEnabled_ = false;
    position_ = {};
}

void PlayerBarModel::OnReadyStateComplete()
{
    if (!Loaded()) return;
    // The same movie again keeps its slider and frame timer; only the fit
    // is applied again.
    if (player_.GetMovie() != lastMoviePath_) {
        lastMoviePath_ = player_.GetMovie();
        const int frames = player_.GetTotalFrames();
        // The inner maximum keeps the clamp's bounds in order for a movie without frames.
        position_ = {1, std::max(1, frames), std::clamp(player_.GetFrameNum() + 1, 1, std::max(1, frames)), frames > 1};
        buttonsEnabled_ = frames > 1;
        zoomPosition_ = kZoomSliderActual;
        frameTimer_ = frames > 1;
        // The first frame's script has already run and may have stopped the movie, so the button
        // asks the player.
        if (frames > 1) FollowPlayState();
    }
    fitDelay_ = kFitAfterLoadMs;
}

void PlayerBarModel::ResetPlayback()
{
    frameTimer_ = false;
    position_.minimum = position_.maximum = position_.position = 0;
    bigCommand_ = kCmdBarNothing;
    playing_ = false;
    // The next load sets the slider up again, even for the same file.
    lastMoviePath_.clear();
}

// The pointer is kept for later commands, so the editor must stay alive until another call
// replaces it; null hands the commands back to the player.
void PlayerBarModel::SetEditMode(BarShapeEditor* editor)
{
    editor_ = editor;
    if (editor_) editor_->SetBackColor(background_);
}

// The button offers the opposite of the current state: stop while playing, play while halted.
void PlayerBarModel::FollowPlayState()
{
    playing_ = player_.IsPlaying();
    bigCommand_ = playing_ ? kCmdBarStop : kCmdBarPlay;
}

void PlayerBarModel::OnPlay()
{
    if (Loaded() && !player_.IsPlaying()) {
        player_.Play();
        fitDelay_ = kFitAfterPlayMs;
    }
    bigCommand_ = kCmdBarStop;
    playing_ = true;
}

void PlayerBarModel::OnPause()
{
    if (player_.IsPlaying()) player_.Stop();
    bigCommand_ = kCmdBarPlay;
    playing_ = false;
}

void PlayerBarModel::OnSliderMoved(int position)
{
    if (!Loaded()) return;
    position_.position = std::clamp(position, position_.minimum, position_.maximum);
    // Moving the slider does not pause: a playing movie goes on from here.
    player_.GotoFrame(position_.position - 1);
}

void PlayerBarModel::Step(int frames)
{
    if (!Loaded() || player_.GetTotalFrames() < 1) return;
    if (player_.IsPlaying()) player_.StopPlay();
    // Frames beyond either end are not asked for: the step stops there.
    const int target = std::clamp(position_.position + frames, 1, player_.GetTotalFrames());
    player_.GotoFrame(target - 1);
    position_.position = target;
}

void PlayerBarModel::OnForward() { Step(kStepFrames); }

void PlayerBarModel::OnBack() { Step(-kStepFrames); }

void PlayerBarModel::OnZoomSlider(int position)
{
    zoomPosition_ = std::clamp(position, kZoomSliderMin, kZoomSliderMax);
    ApplyZoom();
}

void PlayerBarModel::ApplyZoom()
{
    if (editor_) {
        editor_->ZoomBy(ZoomFactor(zoomPosition_, true));
        return;
    }
    const FramePixelRect& movie = host_.GetMovieRect();
    if (movie.right <= movie.left || movie.bottom <= movie.top) return;
    // If the rectangle below is refused, the whole movie shows and not the previous zoom.
    player_.Zoom(0);
    const TwipsBox box =
        WidenedToWindow(ZoomedStage(ZoomFactor(zoomPosition_, false), movie), host_.WindowWidth(), host_.WindowHeight());
    player_.SetZoomRect(box.left, box.top, box.right, box.bottom);
}

void PlayerBarModel::OnAutoFit()
{
    autoFit_ = true;
    if (editor_) {
        editor_->FitToWindow();
        zoomEnabled_ = true;
        zoomPosition_ = std::clamp(ZoomSliderPosition(editor_->GetZoom()), kZoomSliderMin, kZoomSliderMax);
        return;
    }
    // With autoFit_ set, OnFitTimer repeats this later; a newly loaded movie needs it, as loading
    // clears the player's zoom.
    ApplyZoom();
    zoomEnabled_ = true;
}

void PlayerBarModel::OnActualSize()
{
    autoFit_ = false;
    zoomEnabled_ = false;
    if (editor_) {
        editor_->ZoomToActualSize();
        zoomPosition_ = kZoomSliderActual;
        return;
    }
    host_.SetScaleMode();
}

// True only when the player's colour changed. A colour equal to the one showing is not set on the
// player, so a movie's own background stays in force if none was set before.
bool PlayerBarModel::OnBackgroundColor(uint32_t rgb)
{
    background_ = rgb & 0xFFFFFF;
    if (editor_) {
        editor_->SetBackColor(background_);
        return false;
    }
    if (background_ == player_.GetBackgroundColor()) return false;
    player_.SetBackgroundColor(background_);
    return true;
}

bool PlayerBarModel::OnFrameTimer()
{
    if (!autoFit_) zoomEnabled_ = false;
    if (!frameTimer_ || !Loaded()) return false;
    bool changed = false;
    const int frame = player_.GetFrameNum() + 1;
    if (frame != position_.position) {
        position_.position = frame;
        changed = true;
    }
    // Read before FollowPlayState overwrites it, so a stop made by a frame script is reported as a
    // change too.
    const bool wasPlaying = playing_;
    FollowPlayState();
    return changed || wasPlaying != playing_;
}

void PlayerBarModel::OnFitTimer()
{
    if (!autoFit_) zoomEnabled_ = false;
    if (autoFit_) ApplyZoom();
}

} // namespace kvx
