// Pictures of an X display as the X server holds them, taken by a client of
// its own: one way for every window test that keeps screenshots.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

namespace test {

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top down, three bytes a pixel
};

// The screen of `display` (":<n>"), or only the part of `area` on it; none
// when the server cannot be reached.
std::optional<ScreenPicture> TakeScreenPicture(const std::string& display,
                                               const std::optional<ScreenArea>& area = std::nullopt);

// Writes the screen of `display` (":<n>"), or only `area` of it, to `file`
// (".png" or ".ppm"); true when a non-empty picture was written.
bool SaveScreenPicture(const std::string& display, const std::filesystem::path& file,
                       const std::optional<ScreenArea>& area = std::nullopt);

} // namespace test

} // namespace kvx
