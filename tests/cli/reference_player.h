// The reference player (../shared/tools/reference-render, an independent
// player in headless Chromium) and the pixel comparison the picture tests
// make against its drawings.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

namespace test::reference {

std::filesystem::path Tool();
// Where the tool keeps its packages.
std::filesystem::path Cache();
// Whether the tool, Chromium and ImageMagick's compare are there.
bool PlayerReady();
// The reference player's picture of the movie at width x height pixels,
// `waitMs` after it loaded: the tool's output (exit code 0 when drawn).
struct Drawn {
    int exitCode = -1;
    std::string err;
};
Drawn Draw(const std::filesystem::path& movie, const std::filesystem::path& picture, int width, int height,
           int waitMs = 500, const std::vector<std::string>& tool = {});
// The share of the pictures' pixels whose colours differ by more than 10 %.
double DifferingShare(const std::filesystem::path& ours, const std::filesystem::path& reference, int width,
                      int height);
// The share of the picture's pixels that differ from the colour ("#RRGGBB")
// by more than 10 %.
double ShareNotOfColour(const std::filesystem::path& picture, const std::string& colour);

} // namespace test::reference

} // namespace kvx
