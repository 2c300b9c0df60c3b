// The SVG files read back by independent programs: xmllint for every real
// movie, rsvg-convert and Chromium against the character renderer for shapes.
#include "exportkit/export_context.h"
#include "exportkit/xml_check.h"
#include "support/fixtures.h"
#include "support/movie_kit/kit_writer.h"
#include "support/movie_kit/movie_kit.h"
#include "support/run_command.h"
#include "swf/write/fill_styles.h"
#include "swf/write/line_styles.h"
#include "swf/write/shape_records.h"
#include "swf/write/shape_tags.h"
#include "web/svg/svg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

using test::ScratchDir;

// A blue disc of radius 60 pixels with a 4-pixel green outline, drawn with
// eight curves around (150, 120) pixels.
test::kit::Movie OutlinedDisc()
{
    FMovieWriter writer;
    auto shape = std::make_unique<FDTDefineShape>(writer, FRect(-1300, -1300, 1300, 1300));
    shape->AddFillStyle(std::make_unique<FFillStyleSolid>(FColor(0, 0, 255)));
    shape->AddLineStyle(std::make_unique<FLineStyle>(80, FColor(0, 160, 0)));
    shape->FinishStyles();
    shape->AddShapeRec(
        std::make_unique<FShapeRecChange>(false, true, false, true, true, 1200, 0, 1, 0, 1, nullptr, nullptr));
    // Eighths of the circle, each controlled where the tangents at its ends meet.
    const double pi = 3.14159265358979;
    int32_t x = 1200, y = 0;
    for (int i = 1; i <= 8; ++i) {
        const double a0 = (i - 1) * pi / 4, a1 = i * pi / 4, am = (a0 + a1) / 2;
        const double rc = 1200 / std::cos(pi / 8);
        const int32_t cx = int32_t(std::lround(rc * std::cos(am))), cy = int32_t(std::lround(rc * std::sin(am)));
        const int32_t ex = int32_t(std::lround(1200 * std::cos(a1))), ey = int32_t(std::lround(1200 * std::sin(a1)));
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeCurved>(cx - x, cy - y, ex - cx, ey - cy));
        x = ex, y = ey;
    }
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    const uint16_t id = test::kit::Add(writer, std::move(shape));
    return test::kit::PlacedOnce(writer, id, 3000, 2400);
}

void WriteMovieFile(const std::filesystem::path& path, const test::kit::Movie& movie)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
}

// Pixels that differ by more than 10 % between two pictures of the same size.
long DifferingPixels(const std::filesystem::path& a, const std::filesystem::path& b)
{
    const auto diff = test::RunCommand("/usr/bin/compare", {"-metric", "AE", "-fuzz", "10%", a.string(), b.string(), "null:"});
    // compare prints the count on stderr.
    return diff.err.empty() ? -1 : std::stol(diff.err);
}

TEST(SvgReadBack, ShapeDrawnByRsvgAndChromiumMatchesTheRenderer)
{
    const ScratchDir folder;
    const auto chromium = test::InstalledProgram("chromium");
    for (const auto& [name, movie] :
         {std::pair{"rectangle", test::kit::OneRectangle()}, std::pair{"disc", OutlinedDisc()}}) {
        const auto swf = folder / (std::string(name) + ".swf");
        WriteMovieFile(swf, movie);
        const kvx::ExportContext context;
        const auto svg = folder / (std::string(name) + ".svg");
        ASSERT_TRUE(kvx::ExportSvgFile(context, swf.string(), svg.string())) << name;
        const auto rendered = folder / (std::string(name) + "-render.png");
        const auto render = test::RunCommand(KORVEX_CLI, {"render", swf.string(), "--frame", "1", rendered.string()});
        ASSERT_EQ(render.exitCode, 0) << render.err;
        constexpr long kTwoPercent = 550 * 400 * 2 / 100;

        const auto drawn = folder / (std::string(name) + "-rsvg.png");
        const auto rsvg = test::RunCommand("/usr/bin/rsvg-convert", {"-b", "white", "-o", drawn.string(), svg.string()});
        ASSERT_EQ(rsvg.exitCode, 0) << rsvg.err;
        const long rsvgDiffering = DifferingPixels(drawn, rendered);
        EXPECT_GE(rsvgDiffering, 0) << name;
        EXPECT_LE(rsvgDiffering, kTwoPercent) << name;

        if (chromium.empty()) continue;
        // The browser draws the file on a white page of the movie's size.
        const auto screenshot = folder / (std::string(name) + "-chromium.png");
        auto args = test::HeadlessChromiumArgs(folder.path());
        args.push_back("--window-size=550,400");
        args.push_back("--screenshot=" + screenshot.string());
        args.push_back("file://" + svg.string());
        test::RunCommand(chromium.string(), args);
        ASSERT_TRUE(std::filesystem::exists(screenshot)) << name;
        const long chromiumDiffering = DifferingPixels(screenshot, rendered);
        EXPECT_GE(chromiumDiffering, 0) << name;
        EXPECT_LE(chromiumDiffering, kTwoPercent) << name;
    }
}

TEST(SvgReadBack, EveryRealMovieGivesWellFormedSvg)
{
    const ScratchDir folder;
    const kvx::ExportContext context;
    for (const auto& movie : test::CorpusMovies()) {
        const auto svg = folder / (movie.stem().string() + ".svg");
        std::string error;
        if (!kvx::ExportSvgFile(context, movie.string(), svg.string(), &error)) {
            // Only a movie the parser refuses may give no file.
            EXPECT_NE(error.find("cannot read the movie"), std::string::npos) << movie << ": " << error;
            continue;
        }
        EXPECT_EQ(test::XmlWellFormedProblem(test::ReadText(svg)), "") << movie;
    }
}

} // namespace
