// korvex-cli render --frame 1 beside the reference player's picture of the
// same small movie (../shared/tools/reference-render, an independent player
// in headless Chromium), compared pixel by pixel with ImageMagick. The
// movies and both pictures are kept in build/<preset>/artifacts/reference.
#include "reference_movies.h"

#include "support/fixtures.h"
#include "support/run_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>

namespace kvx {

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 200, kHeight = 150;

fs::path ReferenceTool() { return test::FixturesDir().parent_path() / "tools" / "reference-render"; }

fs::path ReferenceCache()
{
    const char* set = std::getenv("KORVEX_REFERENCE_CACHE");
    const char* home = std::getenv("HOME");
    return set && *set ? fs::path(set) : fs::path(home ? home : "/root") / ".cache" / "korvex-reference";
}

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
        fs::copy_file(ReferenceTool() / name, tool / name, fs::copy_options::overwrite_existing);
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
        fs::create_symlink(ReferenceCache() / name, cache / name);
    return {"/usr/bin/env", "KORVEX_REFERENCE_CACHE=" + cache.string(), (tool / "reference-render").string()};
}

// Pixels whose colours differ by more than 10 %.
double DifferingShare(const fs::path& ours, const fs::path& reference)
{
    const auto r = test::RunCommand("/usr/bin/compare",
                                    {"-metric", "AE", "-fuzz", "10%", ours.string(), reference.string(), "null:"});
    try {
        return std::stod(r.err) / (kWidth * kHeight);
    } catch (const std::exception&) {
        ADD_FAILURE() << "compare: " << r.err;
        return 1;
    }
}

struct Case {
    const char* name;
    test::reference::Movie (*build)();
    bool wgpu;  // drawn by the reference's wgpu renderer
    double maxShare;  // of the picture's pixels that may differ: edges
};

TEST(RenderAgainstReference, SmallMoviesMatchTheReferencePlayer)
{
    if (!fs::exists(ReferenceTool() / "reference-render") || !fs::exists("/usr/bin/compare") ||
        test::InstalledProgram("chromium").empty())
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
        std::vector<std::string> command = c.wgpu ? wgpu : std::vector<std::string>{(ReferenceTool() / "reference-render").string()};
        for (const std::string& arg : {(kept / (std::string(c.name) + ".swf")).string(), reference.string(),
                                       std::to_string(kWidth), std::to_string(kHeight), std::string("500")})
            command.push_back(arg);
        const auto r = test::RunCommand(command.front(), {command.begin() + 1, command.end()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_LE(DifferingShare(kept / (std::string(c.name) + "-ours.png"), reference), c.maxShare);
    }
}

} // namespace

} // namespace kvx
