// The preview control (item 1000 of the Flash host): paints the movie
// player's current frame at its window's size and drives its clock with a
// timer at the movie's frame rate. The preview's player operations (CPlayer)
// act on it.
#pragma once

#include "browser/core/selection_views.h"
#include "preview/core/movie_player.h"
#include "preview/core/player_host.h"

#include <functional>
#include <optional>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/timer.h>

namespace kvx {

class CPlayerView : public wxPanel {
public:
    static constexpr int kControlId = 1000;

    CPlayerView();
    bool Create(wxWindow* parent);

    // A fresh player, nothing loaded, on the background (0xRRGGBB) when
    // one is given, else on the background of each movie it plays.
    void Reset(std::optional<uint32_t> background);
    // Called by each Reset (a new selection), before the player unloads.
    void SetResetCallback(std::function<void()> reset) { onReset_ = std::move(reset); }
    // Called when a painted picture starts or stops leaving out sprites
    // nested past the sprite-nesting cap.
    void SetLeftOutCallback(std::function<void(bool)> leftOut) { onLeftOut_ = std::move(leftOut); }
    void SetBackgroundRgb(uint32_t background);
    // Plays the movie framed by the rectangle at one movie pixel to one
    // screen pixel; a file the player refuses changes nothing.
    bool ShowMovie(const wxString& path, const kvx::FramePixelRect& frame);

    uint32_t BackgroundRgb() const { return player_.GetBackgroundColor(); }
    wxString MoviePath() const { return wxString::FromUTF8(player_.GetMovie()); }
    const kvx::FramePixelRect& Frame() const { return host_.GetMovieRect(); }
    kvx::MoviePlayer& Control() { return player_; }
    // The current frame as painted, at the window's client size.
    wxBitmap Snapshot();
    kvx::CPlayer& Host() { return host_; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);
    void StartClock();
    static wxBitmap PictureOf(const Bitmap32* picture);

    kvx::MoviePlayer player_;
    kvx::CPlayer host_;
    std::function<void()> onReset_;
    std::function<void(bool)> onLeftOut_;
    bool leftOut_ = false;
    // One-shot: every tick sets the next, 0 ms while the clock is off.
    wxTimer clock_;
    int tickMs_ = 0;
    bool tickAfterPaint_ = false;
    wxLongLong lastTick_ = 0;
    // The last picture drawn and what it shows: a still movie is drawn once,
    // not at every tick of its clock.
    wxBitmap picture_;
    kvx::MoviePlayer::PictureKey pictureKey_;
};

} // namespace kvx
