/*
 * Checks the SVG export in two ways. Some tests build a small movie in memory, save it to a
 * scratch folder, run the whole file export on it and compare the lines of the result. The others
 * hand a shape, fill or filter list straight to a writer and read what it has gathered with
 * Text(), with an export run opened before the writer is made. Ids in the output come from
 * counters that run on between files, so the checks read an id from the text or match it by
 * pattern instead of expecting a fixed number.
 */
#include "exportkit/export_context.h"
#include "exportkit/export_run.h"
#include "model/image/image.h"
#include "model/shape/shape.h"
#include "model/value/cxform.h"
#include "support/fixtures.h"
#include "support/movie_kit/kit_writer.h"
#include "support/movie_kit/movie_kit.h"
#include "swf/records/filters.h"
#include "util/overwrite_prompt.h"
#include "web/svg/svg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace kvx {

namespace {

using test::ScratchDir;

// The lines are compared by index, so their order counts, and the loop in the rectangle test names
// their number, 6, itself: a line added here needs that bound and the expected totals of 10 and 7
// lines changed too.
const char* const kSvgHeaderLines[] = {
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
    "<svg version=\"1.1\" id=\"Layer_1\"",
    "xmlns=\"http://www.w3.org/2000/svg\"",
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\"",
    "width=\"550px\" height=\"400px\"",
    "xml:space=\"preserve\">",
};

// Splits at "\n" and drops it. A newline at the very end adds no empty line, so the size is the
// number of written lines; a "\r" would stay on its line.
std::vector<std::string> SvgLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text stays empty when nothing was written, so a test should assert written before it looks
// at the text.
struct SvgExport {
    bool written = false;
    std::string text;
};

// Movie and SVG share the folder and the base name. Tests that export twice into one folder pass
// different names, so that the second export meets no existing file.
SvgExport ExportSvgOf(const ScratchDir& folder, const test::kit::Movie& movie, const std::string& name = "out")
{
    const auto swf = folder.path() / (name + ".swf");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // export opens the movie.
    std::ofstream(swf, std::ios::binary).write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
    const kvx::ExportContext context;
    const auto svg = folder.path() / (name + ".svg");
    SvgExport result;
    result.written = kvx::ExportSvgFile(context, swf.string(), svg.string());
    if (result.written) result.text = test::ReadText(svg);
    return result;
}

// The rectangle of the kit, placed at (100, 50) pixels.
test::kit::Movie RectangleAt100By50()
{
    // Sizes and places are given in twips, 20 to the pixel: 2000 by 1000 is a rectangle of 100 by
    // 50 pixels, and the same pair again is its position.
    FMovieWriter writer;
    return test::kit::PlacedOnce(writer, test::kit::AddRectangle(writer, 2000, 1000, FColor(255, 0, 0)), 2000, 1000);
}

// Matches only ids made of digits alone, so glyph groups named "PathID_..." are passed over. Gives
// -1 when there is no such group.
int FirstGroupId(const std::string& text)
{
    std::smatch match;
    return std::regex_search(text, match, std::regex("<g id=\"([0-9]+)\"")) ? std::stoi(match[1]) : -1;
}

TEST(SvgWriter, RectangleGivesHeaderOneGroupWithOneFillPath)
{
    const ScratchDir folder;
    const SvgExport first = ExportSvgOf(folder, RectangleAt100By50(), "first");
    ASSERT_TRUE(first.written);
    const auto lines = SvgLines(first.text);
    // Six header lines, the group's start, one path, the group's end and the end of the document
    // make 10.
    ASSERT_EQ(lines.size(), 10u) << first.text;
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(lines[i], kSvgHeaderLines[i]);
    const int id = FirstGroupId(first.text);
    EXPECT_EQ(lines[6], "<g id=\"" + std::to_string(id) + "\" transform=\"matrix(1, 0, 0, 1, 100, 50)\">");
    // The outline starts at the lower left corner, since y grows downwards, and runs through the
    // other three corners back to (0, 50).
    EXPECT_EQ(lines[7], "<path style=\"fill:#FF0000;fill-opacity:1\" d=\"M0,50L100 50L100 0L0 0L0 50\" />");
    EXPECT_EQ(lines[8], "</g>");
    EXPECT_EQ(lines[9], "</svg>");
    // Lines end in "\n" alone, and the file starts without a byte order mark, unlike the XFL
    // documents.
    EXPECT_EQ(first.text.find('\r'), std::string::npos);
    EXPECT_NE(first.text.substr(0, 3), "\xEF\xBB\xBF");

    // The counters live for the process: the next file goes on numbering.
    const SvgExport second = ExportSvgOf(folder, RectangleAt100By50(), "second");
    EXPECT_EQ(FirstGroupId(second.text), id + 1);
}

TEST(SvgWriter, MovieWithoutShapesOrTextsGivesHeaderAndEndOnly)
{
    const ScratchDir folder;
    FMovieWriter writer;
    // A frame is shown but nothing is placed, which leaves the six header lines and the closing
    // one.
    writer.AddTag(test::kit::ShowFrame());
    const SvgExport empty = ExportSvgOf(folder, test::kit::Finish(writer));
    ASSERT_TRUE(empty.written);
    const auto lines = SvgLines(empty.text);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines.back(), "</svg>");
}

TEST(SvgWriter, FailsWithoutTouchingFilesItMayNotWrite)
{
    // Three refusals in turn: the user keeps the existing file, the input is no movie, and the
    // output folder cannot be made. Each must return false and give a reason.
    const ScratchDir folder;
    const auto swf = folder.path() / "rect.swf";
    const auto movie = test::kit::OneRectangle();
    std::ofstream(swf, std::ios::binary).write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
    const auto svg = folder.path() / "kept.svg";
    // The target has to exist beforehand, or there would be nothing to ask the overwrite policy
    // about.
    std::ofstream(svg) << "mine";

    FixedOverwritePolicy skip(OverwriteChoice::Skip);
    kvx::ExportContext skipping;
    // The context holds only a pointer, so the policy is declared first and outlives it.
    skipping.overwritePrompt = &skip;
    std::string error;
    EXPECT_FALSE(kvx::ExportSvgFile(skipping, swf.string(), svg.string(), &error));
    EXPECT_EQ(test::ReadText(svg), "mine");
    EXPECT_FALSE(error.empty());

    const kvx::ExportContext context;
    const auto notMovie = folder.path() / "not.swf";
    std::ofstream(notMovie) << "no movie";
    EXPECT_FALSE(kvx::ExportSvgFile(context, notMovie.string(), (folder.path() / "n.svg").string(), &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "n.svg"));
    // /proc takes no new folders, not even from root, so this fails whatever rights the test runs
    // with. The movie itself is readable, which leaves writing as the step that fails.
    EXPECT_FALSE(kvx::ExportSvgFile(context, swf.string(), "/proc/no/such/folder/x.svg", &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// A shape of one line style: a square outline, or the same without its last side.
std::unique_ptr<zelShape> SvgLineShape(int32_t width, bool closed)
{
    auto shape = std::make_unique<zelShape>();
    auto line = std::make_unique<zelLineStyle>();
    line->width = width;
    // Cap 0 and join 0 are the round kinds of SWF, seen in the output as stroke-linecap and
    // stroke-linejoin "round".
    line->cap = 0;
    line->join = 0;
    shape->lineStyles.push_back(std::move(line));
    auto start = std::make_unique<zelShapeRecordChange>();
    start->stateMoveTo = 1;
    start->stateLineStyle = 1;
    // Style numbers count from 1, with 0 for no line, so 1 picks the only entry of lineStyles.
    start->lineStyle = 1;
    shape->records.push_back(std::move(start));
    // Edges are relative moves in twips: 200 is 10 pixels, so the pen goes to (10, 0), then (10,
    // 10), then (0, 10).
    shape->records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(200, 0));
    shape->records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 200));
    shape->records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(-200, 0));
    // The fourth edge brings the pen back to its start, which is what makes the path end in "z".
    if (closed) shape->records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, -200));
    return shape;
}

std::string ShapeGroupText(const zelShape& shape)
{
    const kvx::ExportContext context;
    const kvx::ExportRun run(context);
    kvx::CSvgWriter writer;
    writer.WriteSvgShapeGroup(shape, zelMatrix());
    return writer.Text();
}

TEST(SvgWriter, StrokeTextAndClosingFollowTheLine)
{
    struct Case {
        bool closed;
        const char* ending;
    };
    // The closed square returns to 0 0 and gets a "z"; the open one stops at 0 10 without it.
    for (const Case& c : {Case{true, "L0 0z\" />"}, Case{false, "L0 10\" />"}}) {
        const std::string text = ShapeGroupText(*SvgLineShape(5, c.closed));
        // Width 5 is in twips: 5 / 20 gives the 0.25 here. The colour was never set on the style,
        // so black at full opacity is its default.
        EXPECT_NE(text.find("<path style=\"fill:none;stroke-width:0.25;stroke-linecap:round;stroke-linejoin:round;"
                            "stroke-miterlimit:3;stroke:#000000;stroke-opacity:1\" d=\"M0,0L10 0"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(c.ending), std::string::npos) << text;
    }
}

TEST(SvgWriter, PathWithStyleBeyondItsListsIsLeftOut)
{
    auto shape = SvgLineShape(20, true);
    // The cast relies on SvgLineShape putting the style change first. The shape has one line
    // style, so number 4 points past the list.
    static_cast<zelShapeRecordChange&>(*shape->records.front()).lineStyle = 4;
    const std::string text = ShapeGroupText(*shape);
    EXPECT_EQ(text.find("<path"), std::string::npos) << text;
    // The group's opening and closing lines are still written, only without a path between them.
    EXPECT_EQ(SvgLines(text).size(), 2u);
}

TEST(SvgWriter, BitmapFillWritesPatternWithDataUriOnItsOwnLine)
{
    zelImage image;
    // Seven bytes are enough, since they are only encoded: 3 + 3 + 1 bytes give twelve base64
    // characters, the last two being "=" padding. They hold no picture size, so width and height
    // are set by hand below.
    image.SetImageData({0x89, 'P', 'N', 'G', 1, 2, 3}, ImageFormatPng);
    image.format = ImageFormatPng;
    image.width = 4;
    image.height = 2;
    zelFillStyle fill;
    fill.type = FillClippedBitmap;
    fill.bitmap = &image;
    const kvx::ExportContext context;
    const kvx::ExportRun run(context);
    kvx::CSvgWriter writer;
    // The call does two things: it returns the style for the path and adds the pattern element to
    // the writer's text. Text() is therefore read after it.
    const std::string style = writer.SvgFillStyleText(fill);
    const std::string text = writer.Text();
    EXPECT_TRUE(std::regex_match(style, std::regex("fill:url\\(#PatternID_[0-9]+\\) "))) << style;
    EXPECT_NE(text.find("xlink:href=\"data:image/png;base64,\niVBORwECAw==\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("width=\"4\" height=\"2\" viewBox=\"0 0 4 2\""), std::string::npos);

    // Without its image the fill has no paint to point at: its colour stands in.
    fill.bitmap = nullptr;
    fill.color = zelColor(0, 0, 255, 255);
    EXPECT_EQ(writer.SvgFillStyleText(fill), "fill:#0000FF;fill-opacity:1");
}

TEST(SvgWriter, GradientFillWritesItsElementBeforeThePath)
{
    zelFillStyle fill;
    fill.type = FillRadialGradient;
    fill.gradient = std::make_unique<zelGradient>();
    // The focal point is a share of the radius in 255ths: 819.2 * 128 / 255 is 411.2, expected
    // below as fx 411. The radius is 16384 twips, half the side of SWF's gradient square, divided
    // by 20.
    fill.gradient->focalPoint = 128;
    const kvx::ExportContext context;
    const kvx::ExportRun run(context);
    kvx::CSvgWriter writer;
    const std::string style = writer.SvgFillStyleText(fill);
    const std::string text = writer.Text();
    EXPECT_NE(text.find("<radialGradient\nid=\"RadialGradID_"), std::string::npos) << text;
    EXPECT_NE(text.find("spreadMethod =\"pad\" cx=\"0\" cy=\"0\" r=\"819.2\" fx=\"411\" fy=\"0\" >"),
              std::string::npos)
        << text;
    EXPECT_NE(style.find("fill:url(#RadialGradID_"), std::string::npos);
}

// The number is the one in the filter's id, "filter" plus number; 0 means that no filter was
// written.
struct FilterRun {
    int number = 0;
    std::string text;
};

FilterRun SvgFilterOf(std::vector<std::unique_ptr<CSWFFilter>> filters, int w = 100, int h = 50)
{
    const kvx::ExportContext context;
    const kvx::ExportRun run(context);
    kvx::CSvgWriter writer;
    FilterRun result;
    result.number = writer.WriteSvgFilter(filters, w, h);
    result.text = writer.Text();
    return result;
}

// The search goes on one character after each hit, so overlapping matches would count as well.
size_t SvgCount(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SvgFilter, ShadowTransparencyDecidesTheTransfers)
{
    // The colours are ARGB with alpha in the top byte: 0xFF is opaque, 0x80 about half
    // transparent.
    for (const uint32_t colour : {0xFF000000u, 0x80000000u}) {
        std::vector<std::unique_ptr<CSWFFilter>> filters;
        auto shadow = std::make_unique<CSWFFilterShadow>();
        shadow->color = colour;
        filters.push_back(std::move(shadow));
        const FilterRun run = SvgFilterOf(std::move(filters));
        EXPECT_NE(run.number, 0);
        EXPECT_EQ(SvgCount(run.text, "result=\"shadow\""), 1u) << run.text;
        const bool opaque = colour >> 24 == 255;
        // The space before ">" matters: it counts only transfers without attributes, not those
        // that name an input or a result.
        EXPECT_EQ(SvgCount(run.text, "<feComponentTransfer >"), opaque ? 0u : 1u) << run.text;
        if (!opaque) {
            EXPECT_LT(run.text.find("<feComponentTransfer >"), run.text.find("result=\"shadow\""));
        }
        EXPECT_NE(run.text.find("<filter id=\"filter" + std::to_string(run.number) + "\""), std::string::npos);
    }
}

TEST(SvgFilter, SecondFilterTakesTheFirstResult)
{
    std::vector<std::unique_ptr<CSWFFilter>> filters;
    filters.push_back(std::make_unique<CSWFFilterBlur>());
    filters.push_back(std::make_unique<CSWFFilterGlow>());
    const FilterRun run = SvgFilterOf(std::move(filters));
    std::smatch match;
    // Captures the number under which the blur stores its result; the glow's transfer must then
    // read that number and not SourceGraphic again. The match points into run.text, so run has to
    // stay alive.
    ASSERT_TRUE(std::regex_search(run.text, match, std::regex("in=\"SourceGraphic\" stdDeviation=\"1 1\" result=\"([0-9]+)\"")))
        << run.text;
    EXPECT_NE(run.text.find("<feComponentTransfer in=\"" + match[1].str() + "\">"), std::string::npos) << run.text;
}

TEST(SvgFilter, TranslucentBevelNamesTheTransfersItsXorReads)
{
    std::vector<std::unique_ptr<CSWFFilter>> filters;
    auto bevel = std::make_unique<CSWFFilterBevel>();
    bevel->firstColor = 0x80FFFFFF;
    filters.push_back(std::move(bevel));
    const FilterRun run = SvgFilterOf(std::move(filters));
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.text, match, std::regex("in=\"([0-9]+)\" in2=\"([0-9]+)\" operator=\"xor\"")));
    // Both inputs of the xor must be results that some transfer in the same filter declares, or
    // the reference would lead nowhere.
    for (size_t i = 1; i <= 2; ++i)
        EXPECT_NE(run.text.find("<feComponentTransfer result=\"" + match[i].str() + "\">"), std::string::npos)
            << run.text;
}

TEST(SvgFilter, RegionOfAnEmptyPlacementStaysFinite)
{
    std::vector<std::unique_ptr<CSWFFilter>> filters;
    filters.push_back(std::make_unique<CSWFFilterShadow>());
    // With width and height 0, a region worked out relative to the size would divide by zero,
    // which shows up in the text as "inf" or "nan".
    const FilterRun run = SvgFilterOf(std::move(filters), 0, 0);
    EXPECT_EQ(run.text.find("inf"), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("nan"), std::string::npos) << run.text;
    EXPECT_EQ(SvgFilterOf({}).number, 0);
}

TEST(SvgWriter, GlyphWithoutFillStylesTakesTheGlyphColour)
{
    auto shape = SvgLineShape(0, true);
    zelCxform colour;
    // Only the additive terms are set, and they alone have to give opaque red: 255 becomes FF and
    // an alpha of 255 becomes opacity 1.
    colour.redAdd = 255;
    colour.alphaAdd = 255;
    const kvx::ExportContext context;
    const kvx::ExportRun run(context);
    kvx::CSvgWriter writer;
    writer.WriteSvgGlyphShape(*shape, zelMatrix(), &colour);
    const auto lines = SvgLines(writer.Text());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("<g id=\"PathID_[0-9]+\" transform=\"matrix\\(1, 0, 0, 1, 0, 0\\)\">")));
    // Glyph paths use relative "l" moves, where shape groups use absolute "L" points; the four
    // moves add up to zero and no "z" follows.
    EXPECT_EQ(lines[1], "<path style=\"fill:#FF0000;fill-opacity:1\" d=\"M0 0l10 0l0 10l-10 0l0 -10\" />");
}

TEST(SvgWriter, TextsAreDrawnGlyphByGlyph)
{
    const ScratchDir folder;
    for (const auto& [name, movie] : {std::pair{"static", test::kit::StaticTextWithFont()},
                                      std::pair{"dynamic", test::kit::DynamicHtmlText()}}) {
        const SvgExport svg = ExportSvgOf(folder, movie, name);
        ASSERT_TRUE(svg.written) << name;
        EXPECT_GE(SvgCount(svg.text, "<g id=\"PathID_"), 1u) << name << "\n" << svg.text;
        // Equal counts show that each group opened is closed again, whatever number of glyphs the
        // movie has.
        EXPECT_EQ(SvgCount(svg.text, "<g "), SvgCount(svg.text, "</g>")) << name;
    }
}

} // namespace

} // namespace kvx
