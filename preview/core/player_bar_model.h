// What the player bar does, without its window: play and pause, ten-frame
// steps, seeking, the zoom slider's factor, Auto Fit and Keep Original Size,
// the preview background, and what the bar shows after each (slider range
// and position, enabled parts, the big button's state, which timers run).
// In edit mode zoom, fit and background act on the shape editor instead.
#pragma once

#include "browser/core/selection_views.h"

#include <cstdint>
#include <string>
#include <utility>

namespace kvx {

class CPlayer;
class MoviePlayer;

// The bar's commands; the colour button reports a choice with the
// notification below under its own id.
enum PlayerBarCommand : int {
    kCmdBarPlay = 1093,
    kCmdBarStop = 1094,
    kCmdBarPosition = 1095,
    kCmdBarAutoFit = 1096,
    kCmdBarActualSize = 1097,
    kCmdBarBackground = 1098,
    kCmdBarForward = 130,
    kCmdBarBack = 131,
    kCmdBarZoom = 132,
    kCmdBarNothing = 1003,  // the big button after a reset
};
inline constexpr int kColourChosenNotification = 0x1000;
enum PlayerBarTimer : int { kFrameTimer = 1000, kVideoTimer = 1200, kFitTimer = 1500 };

// The zoom slider: 95 shows the fitted view at 100 %.
inline constexpr int kZoomSliderMin = 50;
inline constexpr int kZoomSliderMax = 140;
inline constexpr int kZoomSliderActual = 95;
// The preview background until the user picks one (0x00RRGGBB).
inline constexpr uint32_t kDefaultPlayerBackground = 0x1E1E1E;

// The size of the visible part relative to the fitted view for a slider
// position: above 95 zooms in, below zooms out; never below 0.1 for the shape
// editor or 0.05 for the preview.
double ZoomFactor(int position, bool shapeEditor);
// The slider position that shows the shape editor's zoom.
int ZoomSliderPosition(double editorZoom);

struct TwipsBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const TwipsBox&, const TwipsBox&) = default;
};
// The movie's stage (pixels) scaled by the factor around its centre, in twips.
TwipsBox ZoomedStage(double factor, const FramePixelRect& movie);
// The box widened about its centre to the window's proportions, so that the
// player, which fills its window with the box, does not stretch the movie.
TwipsBox WidenedToWindow(const TwipsBox& box, int windowWidth, int windowHeight);

// The shape editor as the bar drives it in edit mode.
class BarShapeEditor {
public:
    virtual ~BarShapeEditor() = default;
    virtual void ZoomBy(double factor) = 0;
    virtual void FitToWindow() = 0;
    virtual double GetZoom() const = 0;
    virtual void ZoomToActualSize() = 0;
    virtual void SetBackColor(uint32_t rgb) = 0;
};

class PlayerBarModel {
public:
    PlayerBarModel(CPlayer& host, MoviePlayer& player) : host_(host), player_(player) {}

    struct Slider {
        int minimum = 0, maximum = 0, position = 0;
        bool enabled = false;  // its caption follows
    };
    const Slider& Position() const { return position_; }
    int ZoomPosition() const { return zoomPosition_; }
    bool ZoomEnabled() const { return zoomEnabled_; }
    // "Auto Fit" checked; "Keep Original Size" is checked otherwise.
    bool AutoFit() const { return autoFit_; }
    bool PictureButtonsEnabled() const { return buttonsEnabled_; }
    bool Playing() const { return playing_; }
    // What the big button sends: kCmdBarPlay, kCmdBarStop or kCmdBarNothing.
    int BigCommand() const { return bigCommand_; }
    bool FrameTimerRunning() const { return frameTimer_; }
    // The delay of the one-shot fit asked for since the last call, 0 if none.
    int TakeFitDelay() { return std::exchange(fitDelay_, 0); }
    uint32_t Background() const { return background_; }
    void SetBackground(uint32_t rgb) { background_ = rgb & 0xFFFFFF; }
    bool InEditMode() const { return editor_ != nullptr; }

    // The bar as it starts: original size, zoom disabled, slider 0..0 disabled.
    void Initialise();
    // A movie finished loading into the player.
    void OnReadyStateComplete();
    // A new selection: no frame timer, slider 0..0, the big button inert.
    void ResetPlayback();
    // Edit mode on (an editor) or off (null); on, it takes the background.
    void SetEditMode(BarShapeEditor* editor);

    void OnPlay();
    void OnPause();
    void OnSliderMoved(int position);
    void OnForward();
    void OnBack();
    void OnZoomSlider(int position);
    void OnAutoFit();
    void OnActualSize();
    // True when the thumbnails must be made again: their cached pictures
    // carry the old background.
    bool OnBackgroundColor(uint32_t rgb);

    // Timer 1000: the slider and the big button follow the player. True when
    // anything the bar shows changed.
    bool OnFrameTimer();
    // Timer 1500: the fit mode applied once.
    void OnFitTimer();

private:
    bool Loaded() const;
    // Ten frames on or back, within the movie.
    void Step(int frames);
    void FollowPlayState();
    void ApplyZoom();

    CPlayer& host_;
    MoviePlayer& player_;
    BarShapeEditor* editor_ = nullptr;
    Slider position_;
    int zoomPosition_ = kZoomSliderActual;
    bool zoomEnabled_ = false;
    bool autoFit_ = false;
    bool buttonsEnabled_ = false;
    bool playing_ = false;
    int bigCommand_ = kCmdBarNothing;
    bool frameTimer_ = false;
    int fitDelay_ = 0;
    uint32_t background_ = kDefaultPlayerBackground;
    std::string lastMoviePath_;
};

} // namespace kvx
