// The preview's operations on its player: placing a movie framed by its
// stage rectangle at one movie pixel to one screen pixel, the zoom steps
// with their level, and the player commands with their update rules.
#pragma once

#include "browser/core/selection_views.h"

#include <string>

namespace kvx {

class MoviePlayer;

// The player commands of the preview and their menu texts.
enum PlayerCommand : int {
    kCmdZoomIn = 32775,
    kCmdZoomOut = 32776,
    kCmdQualityLow = 32779,
    kCmdQualityMedium = 32780,
    kCmdQualityHigh = 32781,
    kCmdShowAll = 32782,
};

struct PlayerCommandText {
    int id;
    const char* text;
};
inline constexpr PlayerCommandText kPlayerCommands[] = {
    {kCmdZoomIn, "Zoom &In"}, {kCmdZoomOut, "Zoom &Out"}, {kCmdShowAll, "Show &All"},
    {kCmdQualityLow, "&Low"}, {kCmdQualityMedium, "&Medium"}, {kCmdQualityHigh, "&High"},
};

class CPlayer {
public:
    explicit CPlayer(MoviePlayer& control) : control_(control) {}

    // The player's window size in pixels, which the scale mode fills.
    void SetWindowSize(int width, int height);

    void ZoomIn();
    // Only while the zoom level is above 0.
    void ZoomOut();
    void ShowAll();
    int GetZoomLevel() const { return zoomLevel_; }
    int WindowWidth() const { return windowWidth_; }
    int WindowHeight() const { return windowHeight_; }
    const FramePixelRect& GetMovieRect() const { return movieRect_; }

    // Plays the movie (UTF-8 path) framed by the rectangle in pixels. A
    // file the player refuses keeps the current movie and rectangle.
    bool ShowMovie(const std::string& path, const FramePixelRect& rect);
    // The same with the rectangle from the file's header (twips / 20); a
    // file whose header cannot be read changes nothing.
    bool LoadMovieFile(const std::string& path);
    // The original-size zoom: a window-sized part of the stage centred on
    // the movie rectangle, one movie pixel to one screen pixel.
    void SetScaleMode() { ApplyScaleMode(); }
    void ApplyScaleMode();

    // Runs a player command; false for other ids.
    bool Execute(int command);
    // The update rules: Zoom Out enabled while zoomed in; a quality item
    // checked when the player's quality is exactly its text.
    bool IsEnabled(int command) const;
    bool IsChecked(int command) const;

private:
    MoviePlayer& control_;
    int zoomLevel_ = 0;
    FramePixelRect movieRect_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
};

} // namespace kvx
