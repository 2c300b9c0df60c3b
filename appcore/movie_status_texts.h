// The main window's status bar shows two facts of the opened file, in the
// user's language: the movie's file version and frame rate, or a video's
// file type and size.
#pragma once

#include <string>

namespace kvx {

struct MovieStatusTexts {
    std::u16string fileVersion;  // the first extended element
    std::u16string frameRate;    // the third; a separator stands between
};

// Before a movie is open, and after one failed: "File Version: None",
// "Frame Rate: 0 fps".
MovieStatusTexts NoMovieStatusTexts();
// "File Version: 8.0", "Frame Rate: 24 fps" (the rate cut to a whole number).
MovieStatusTexts SwfStatusTexts(int version, double frameRate);
// "File Type: FLV" or "File Type: F4V", "Video Size: Unknown".
MovieStatusTexts VideoStatusTexts(bool flv);
// Once the video player knows the size: "Video Size: 320x240", or
// "Video Size: Unknown" when it gave no height.
std::u16string VideoSizeStatusText(const std::string& width, const std::string& height);

} // namespace kvx
