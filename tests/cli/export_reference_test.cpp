// Exports that a picture shows beside the reference player's picture
// (../shared/tools/reference-render): a clip's HTML5 page drawn by Chromium
// against the clip's own movie, and a font's glyph pages. The movies and
// pictures are kept in build/<preset>/artifacts/reference-exports.
#include "cli_command.h"
#include "reference_movies.h"
#include "reference_player.h"

#include "support/fixtures.h"
#include "support/movie_kit/kit_writer.h"
#include "support/movie_kit/movie_kit.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"
#include "swf/write/sprite_tag.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kvx {

namespace {

namespace fs = std::filesystem;

fs::path Kept()
{
    const fs::path kept = fs::path(KORVEX_ARTIFACTS) / "reference-exports";
    fs::create_directories(kept);
    return kept;
}

// The frame rectangle korvex-cli export --swf prints, in twips.
struct Printed {
    int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    int Width() const { return (xmax - xmin) / 20; }
    int Height() const { return (ymax - ymin) / 20; }
};

Printed PrintedRect(const std::string& out)
{
    Printed rect;
    const size_t tab = out.find('\t');
    EXPECT_NE(tab, std::string::npos) << out;
    if (tab != std::string::npos)
        std::sscanf(out.c_str() + tab + 1, "%d %d %d %d", &rect.xmin, &rect.xmax, &rect.ymin, &rect.ymax);
    return rect;
}

// Clip 3: red and blue rectangles meeting at its origin, which is its
// middle. Clip 5: a green rectangle wholly left of and above its origin,
// whose bounds reach to the origin.
test::kit::Movie ClipsAroundTheirOrigins()
{
    using namespace test::kit;
    FMovieWriter writer;
    const uint16_t red = AddRectangle(writer, 3000, 2000, FColor(255, 0, 0));
    const uint16_t blue = AddRectangle(writer, 3000, 2000, FColor(0, 0, 255));
    auto centred = std::make_unique<FDTSprite>(writer);
    centred->AddTag(Place(1, red, Translation(-3000, -2000)));
    centred->AddTag(Place(2, blue, Translation(0, 0)));
    centred->AddTag(ShowFrame());
    Add(writer, std::move(centred));
    const uint16_t green = AddRectangle(writer, 4000, 2400, FColor(0, 160, 0));
    auto negative = std::make_unique<FDTSprite>(writer);
    negative->AddTag(Place(1, green, Translation(-8000, -6000)));
    negative->AddTag(ShowFrame());
    Add(writer, std::move(negative));
    writer.AddTag(ShowFrame());
    return Finish(writer);
}

TEST(ExportsAgainstReference, ClipPageDrawsTheClipAsItsMovieShowsIt)
{
    const auto chromium = test::InstalledProgram("chromium");
    if (!test::reference::PlayerReady() || chromium.empty()) GTEST_SKIP() << "the reference player is not there";
    const fs::path kept = Kept();
    const fs::path movie = kept / "clips.swf";
    test::WriteFile(movie, ClipsAroundTheirOrigins());
    for (const char* id : {"3", "5"}) {
        SCOPED_TRACE(std::string("clip ") + id);
        const std::string name = std::string("clip") + id;
        const fs::path page = kept / name / "page.html", alone = kept / (name + ".swf");
        const auto runs = test::RunBatch(KORVEX_CLI, {{"export-movie", "html5-sprite", movie.string(), page.string(),
                                                       "--id", id},
                                                      {"export", movie.string(), "--id", id, "--swf", alone.string()}});
        ASSERT_EQ(runs[0].exitCode, 0) << runs[0].err;
        ASSERT_EQ(runs[1].exitCode, 0) << runs[1].err;
        const Printed rect = PrintedRect(runs[1].out);
        ASSERT_GT(rect.Width(), 0);
        ASSERT_GT(rect.Height(), 0);
        const fs::path ours = kept / (name + "-page.png"), reference = kept / (name + "-reference.png");
        const auto shot = test::ChromiumScreenshot(chromium, kept / name, page, ours, rect.Width(), rect.Height());
        ASSERT_TRUE(fs::exists(ours)) << shot.err;
        const auto drawn = test::reference::Draw(alone, reference, rect.Width(), rect.Height());
        ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
        // The clip covers a fifth of its bounds (which hold its origin) or
        // more: a page that cuts it off or draws it elsewhere differs in
        // many pixels.
        EXPECT_GT(test::reference::ShareNotOfColour(reference, "#FFFFFF"), 0.18);
        EXPECT_LE(test::reference::DifferingShare(ours, reference, rect.Width(), rect.Height()), 0.02);
    }
}

// The colour (0xRRGGBB) of the picture's pixel.
uint32_t PixelOf(const fs::path& picture, int x, int y)
{
    const std::string at = "%[hex:p{" + std::to_string(x) + "," + std::to_string(y) + "}]";
    const auto r = test::RunCommand("/usr/bin/convert", {picture.string(), "-alpha", "off", "-format", at, "info:"});
    return uint32_t(std::strtoul(r.out.c_str(), nullptr, 16));
}

// Each channel within 40 of the other colour's.
bool CloseTo(uint32_t colour, uint32_t other)
{
    for (const int shift : {16, 8, 0})
        if (std::abs(int(colour >> shift & 0xFF) - int(other >> shift & 0xFF)) > 40) return false;
    return true;
}

// ffmpeg's pictures, all defined under id 0 and shown by one shape: the
// shape's movie and each frame's movie show the picture, not black.
TEST(ExportsAgainstReference, PicturesUnderIdZeroShowInTheirMovies)
{
    if (!test::reference::PlayerReady()) GTEST_SKIP() << "the reference player is not there";
    const fs::path kept = Kept();
    const fs::path movie = kept / "pictures.swf";
    test::WriteFile(movie, test::kit::PicturesUnderIdZero());
    const fs::path shape = kept / "pictures-shape.swf";
    std::vector<std::vector<std::string>> commands = {{"export", movie.string(), "--id", "1", "--swf", shape.string()}};
    for (int frame = 1; frame <= 3; ++frame)
        commands.push_back({"export-frame", movie.string(), std::to_string(frame),
                            (kept / ("pictures-frame" + std::to_string(frame) + ".swf")).string()});
    for (const auto& run : test::RunBatch(KORVEX_CLI, commands)) ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto drawn = test::reference::Draw(shape, kept / "pictures-shape.png", 100, 100);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_TRUE(CloseTo(PixelOf(kept / "pictures-shape.png", 50, 50), test::kit::kPicturesUnderIdZero[0]));
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::string name = "pictures-frame" + std::to_string(frame);
        const auto frameDrawn = test::reference::Draw(kept / (name + ".swf"), kept / (name + ".png"), 550, 400);
        ASSERT_EQ(frameDrawn.exitCode, 0) << frameDrawn.err;
        const uint32_t shown = PixelOf(kept / (name + ".png"), 100, 100);
        EXPECT_TRUE(CloseTo(shown, test::kit::kPicturesUnderIdZero[frame - 1])) << std::hex << shown;
    }
}

// The shape glyph font in a movie of version 6.
test::kit::Movie OldFont()
{
    FMovieWriter writer;
    test::reference::AddShapeGlyphFont(writer);
    writer.AddTag(test::kit::ShowFrame());
    return test::kit::Finish(writer, 6);
}

TEST(ExportsAgainstReference, FontMovieShowsItsGlyphs)
{
    if (!test::reference::PlayerReady()) GTEST_SKIP() << "the reference player is not there";
    const fs::path kept = Kept();
    test::WriteFile(kept / "old-font.swf", OldFont());
    const struct {
        const char* name;
        fs::path movie;
        const char* id;
    } fonts[] = {
        {"DefineFont2 of version 6", kept / "old-font.swf", "1"},
        {"DefineFont3", test::FixturesDir() / "swf" / "mediaelement-2.23__flashmediaelement.swf", "2"},
    };
    for (size_t i = 0; i < std::size(fonts); ++i) {
        SCOPED_TRACE(fonts[i].name);
        const fs::path alone = kept / ("font" + std::to_string(i) + ".swf");
        const fs::path picture = kept / ("font" + std::to_string(i) + "-reference.png");
        const auto r = test::Cli({"export", fonts[i].movie.string(), "--id", fonts[i].id, "--swf", alone.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Printed rect = PrintedRect(r.out);
        // A page a second: the player shows the first once a frame has passed.
        const auto drawn = test::reference::Draw(alone, picture, rect.Width(), rect.Height(), 1500);
        ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
        // Glyphs in black on the white the movie leaves to the player.
        EXPECT_GT(test::reference::ShareNotOfColour(picture, "#FFFFFF"), 0.01);
    }
}

} // namespace

} // namespace kvx
