// korvex-cli render --frame 1 beside the reference player's picture of the
// same small movie (../shared/tools/reference-render, an independent player
// in headless Chromium), compared pixel by pixel with ImageMagick. The
// movies and both pictures are kept in build/<preset>/artifacts/reference.
#include "reference_movies.h"
#include "reference_player.h"

#include "support/fixtures.h"
#include "support/run_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kvx {

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 200, kHeight = 150;

// A copy of the tool whose page asks the player for its wgpu renderer over
// WebGL, in a Chromium that may draw WebGL in software: its canvas renderer
// draws no filters or blend modes. The copy runs from a cache folder of its
// own, whose packages are the tool's (installed by its first run), so that
// it never changes the files another run of the tool uses.
std::vector<std::string> WgpuToolCommand(const fs::path& folder)
{
    const fs::path tool = folder / "tool", cache = folder / "cache";
    fs::create_directories(tool);
    fs::create_directories(cache);
    for (const char* name : {"reference-render", "render.mjs", "render.html"})
        fs::copy_file(test::reference::Tool() / name, tool / name, fs::copy_options::overwrite_existing);
    fs::permissions(tool / "reference-render", fs::perms::owner_all);
    const auto patch = [](const fs::path& file, const std::string& from, const std::string& to) {
        std::string text = test::ReadText(file);
        const size_t at = text.find(from);
        if (at == std::string::npos) return false;
        text.replace(at, from.size(), to);
        std::ofstream(file, std::ios::trunc) << text;
        return true;
    };
    const bool patched =
        patch(tool / "render.html", "q.get(\"r\") || \"canvas\"", "\"wgpu-webgl\"") &&
        patch(tool / "render.mjs", "'--no-first-run',", "'--no-first-run', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',");
    if (!patched) return {};
    for (const char* name : {"node_modules", "package.json", ".ready"})
        fs::create_symlink(test::reference::Cache() / name, cache / name);
    return {"/usr/bin/env", "KORVEX_REFERENCE_CACHE=" + cache.string(), (tool / "reference-render").string()};
}

struct Case {
    const char* name;
    test::reference::Movie (*build)();
    bool wgpu;  // drawn by the reference's wgpu renderer
    double maxShare;  // of the picture's pixels that may differ: edges
};

TEST(RenderAgainstReference, SmallMoviesMatchTheReferencePlayer)
{
    if (!test::reference::PlayerReady())
        GTEST_SKIP() << "the reference player, Chromium or ImageMagick is not there";
    using namespace test::reference;
    const Case cases[] = {
        {"nested-masks", NestedMasks, false, 0.01},
        {"strokes", StrokeStyles, false, 0.02},
        {"embedded-glyphs", EmbeddedGlyphTexts, false, 0.03},
        {"smoothed-bitmaps", SmoothedBitmaps, true, 0.02},
        {"filters", FilteredRectangles, true, 0.06},
        {"more-filters", MoreFilters, true, 0.03},
        {"blend-modes", BlendModes, true, 0.01},
        {"html-edit-texts", HtmlEditTexts, false, 0.04},
        {"colour-transform-edges", ColourTransformEdges, false, 0.01},
        {"nested-sprites", [] { return DeepSprites(40); }, false, 0.01},
        {"open-fill-outlines", OpenFillOutlines, false, 0.01},
    };
    test::ScratchDir dir;
    const fs::path kept = fs::path(KORVEX_ARTIFACTS) / "reference";
    fs::create_directories(kept);
    std::vector<std::vector<std::string>> renders;
    for (const Case& c : cases) {
        const fs::path movie = kept / (std::string(c.name) + ".swf");
        const auto bytes = c.build();
        std::ofstream(movie, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        renders.push_back({"render", movie.string(), "--frame", "1", (kept / (std::string(c.name) + "-ours.png")).string()});
    }
    const auto ours = test::RunBatch(KORVEX_CLI, renders);
    std::vector<std::string> wgpu;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ours[i].exitCode, 0) << ours[i].err;
        const fs::path reference = kept / (std::string(c.name) + "-reference.png");
        // The cases on the canvas renderer come first: their run installs the packages.
        if (c.wgpu && wgpu.empty()) wgpu = WgpuToolCommand(dir / "wgpu");
        ASSERT_TRUE(!c.wgpu || !wgpu.empty()) << "the reference tool's page or script changed";
        const auto drawn = test::reference::Draw(kept / (std::string(c.name) + ".swf"), reference, kWidth, kHeight,
                                                 500, c.wgpu ? wgpu : std::vector<std::string>{});
        ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
        EXPECT_LE(test::reference::DifferingShare(kept / (std::string(c.name) + "-ours.png"), reference, kWidth,
                                                  kHeight),
                  c.maxShare);
    }
}

} // namespace

} // namespace kvx
