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

#include <cctype>
#include <cmath>
#include <fstream>

namespace kvx {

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

// Pixels that differ by more than 10 % between two pictures of the same
// size; -1 when compare failed (its message in `error`).
long DifferingPixels(const std::filesystem::path& a, const std::filesystem::path& b, std::string& error)
{
    const auto diff = test::RunCommand(test::InstalledProgram("compare").string(),
                                       {"-metric", "AE", "-fuzz", "10%", a.string(), b.string(), "null:"});
    // compare prints the count on stderr and ends with 0 (same) or 1 (different).
    error = diff.err;
    if ((diff.exitCode != 0 && diff.exitCode != 1) || diff.err.empty() || !std::isdigit(uint8_t(diff.err[0])))
        return -1;
    return std::stol(diff.err);
}

// The kit's movies are 550 x 400 pixels: at most 2 % of their pixels may differ.
constexpr int kStageWidth = 550, kStageHeight = 400;
constexpr long kTwoPercent = kStageWidth * kStageHeight * 2 / 100;

// Each shape movie's SVG file and the renderer's picture of its first frame.
struct DrawnShape {
    std::string name;
    std::filesystem::path svg, rendered;
};

std::vector<DrawnShape> ExportShapes(const ScratchDir& folder)
{
    std::vector<DrawnShape> shapes;
    for (const auto& [name, movie] :
         {std::pair{"rectangle", test::kit::OneRectangle()}, std::pair{"disc", OutlinedDisc()}}) {
        const auto swf = folder / (std::string(name) + ".swf");
        WriteMovieFile(swf, movie);
        const kvx::ExportContext context;
        DrawnShape shape{name, folder / (std::string(name) + ".svg"), folder / (std::string(name) + "-render.png")};
        EXPECT_TRUE(kvx::ExportSvgFile(context, swf.string(), shape.svg.string())) << name;
        const auto render =
            test::RunCommand(KORVEX_CLI, {"render", swf.string(), "--frame", "1", shape.rendered.string()});
        EXPECT_EQ(render.exitCode, 0) << name << ": " << render.err;
        shapes.push_back(shape);
    }
    return shapes;
}

TEST(SvgReadBack, ShapeDrawnByRsvgMatchesTheRenderer)
{
    const ScratchDir folder;
    for (const DrawnShape& shape : ExportShapes(folder)) {
        const auto drawn = folder / (shape.name + "-rsvg.png");
        const auto rsvg = test::RunCommand(test::InstalledProgram("rsvg-convert").string(),
                                           {"-b", "white", "-o", drawn.string(), shape.svg.string()});
        EXPECT_EQ(rsvg.exitCode, 0) << shape.name << ": " << rsvg.err;
        std::string error;
        const long differing = DifferingPixels(drawn, shape.rendered, error);
        EXPECT_GE(differing, 0) << shape.name << ": " << error;
        EXPECT_LE(differing, kTwoPercent) << shape.name;
    }
}

TEST(SvgReadBack, ShapeDrawnByChromiumMatchesTheRenderer)
{
    const auto chromium = test::InstalledProgram("chromium");
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
    const ScratchDir folder;
    for (const DrawnShape& shape : ExportShapes(folder)) {
        // The browser draws the file on a white page of the window's size.
        const auto screenshot = folder / (shape.name + "-chromium.png");
        const auto shot =
            test::ChromiumScreenshot(chromium, folder.path(), shape.svg, screenshot, kStageWidth, kStageHeight);
        EXPECT_TRUE(std::filesystem::exists(screenshot)) << shape.name << ": " << shot.err;
        std::string error;
        const long differing = DifferingPixels(screenshot, shape.rendered, error);
        EXPECT_GE(differing, 0) << shape.name << ": " << error;
        EXPECT_LE(differing, kTwoPercent) << shape.name;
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

} // namespace kvx
