// Peak memory of importing an SVG drawing whose image is a 50 MB data URI
// (a PNG of noise, which compresses least). Goal: below three times the
// data URI's size. Run build/release/bench/bench_svg_data_uri by hand.
#include "modify/svg/svg_reader.h"
#include "peak_memory.h"
#include "swf/codec/png_encoder.h"
#include "util/base64.h"

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace kvx {

namespace {

// The drawing's file; its data URI is about `uriBytes` long.
std::filesystem::path WriteDrawing(size_t uriBytes, size_t& uriSize)
{
    const uint32_t width = 3200;
    const uint32_t height = uint32_t(uriBytes / 4 * 3 / (width * 4)) + 1;
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    std::mt19937 random(7);
    for (uint8_t& byte : rgba) byte = uint8_t(random());
    std::vector<uint8_t> png;
    if (!EncodeRgbaAsPng(png, rgba, width, height)) return {};
    const std::string uri = kvx::Base64Encode(png.data(), png.size());
    uriSize = uri.size();
    const auto path = std::filesystem::temp_directory_path() / "korvex-bench-data-uri.svg";
    std::ofstream(path, std::ios::binary) << R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                                             R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="3200" height=")"
                                          << height << R"("><image x="0" y="0" width="3200" height=")" << height
                                          << R"(" xlink:href="data:image/png;base64,)" << uri << R"("/></svg>)";
    return path;
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    size_t uriSize = 0;
    const auto svg = WriteDrawing(50'000'000, uriSize);
    if (svg.empty()) return 1;
    malloc_trim(0);
    const uint64_t before = bench::PeakMemory();
    bench::ResetPeakMemory();
    const uint64_t base = bench::PeakMemory();
    const auto zls = svg.string() + ".zls";
    CSvgReader reader;
    const bool ok = reader.LoadFile(svg.string(), zls);
    const uint64_t peak = bench::PeakMemory() - base;
    std::printf("data URI %.1f MB, import %s, peak above the start %.1f MB (%.2f x; goal below 3 x; before %.1f MB)\n",
                uriSize / 1e6, ok ? "written" : "failed", peak / 1e6, double(peak) / double(uriSize), before / 1e6);
    std::filesystem::remove(svg);
    std::filesystem::remove(zls);
    return ok ? 0 : 1;
}
