/*
 * Checks the HTML5 export at two levels. Some tests export a movie into a scratch folder of its
 * own through ExportPage and read the page's parsed data, where tags holds the definitions and
 * MainFrame the main timeline. Others call the writer and the morph functions directly, to pin
 * down rounding, defaults and limits that are hard to see in a whole page. A timeline is one flat
 * ShowFrame list in which a record of type 26 places, type 5 removes and type 1 ends a frame, so
 * frames are told apart only by the order of the records.
 */
#include "html5_pages.h"

#include "exportkit/export_context.h"
#include "model/shape/morph_shape.h"
#include "model/value/line_style.h"
#include "support/movie_kit/movie_kit.h"
#include "support/run_command.h"
#include "swf/records/filters.h"
#include "web/html5/html5_export.h"
#include "web/html5/html5_writer.h"
#include "web/html5/morph_frames.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kvx {

namespace {

using test::ScratchDir;
using test::html5::ExportPage;

std::vector<Json::Value> Records(const Json::Value& timeline)
{
    std::vector<Json::Value> records;
    for (const Json::Value& r : timeline["ShowFrame"]) records.push_back(r);
    return records;
}

// Condenses a timeline to one comparable string: each record gives its type, "@" and its depth if
// it has one, then a space. A placement at depth 1 and the end of its frame read "26@1 1 ", so
// expected strings need the trailing space too.
std::string Types(const Json::Value& timeline)
{
    std::string types;
    for (const Json::Value& r : timeline["ShowFrame"])
        types += std::to_string(r["type"].asInt()) + (r.isMember("depth") ? "@" + std::to_string(r["depth"].asInt()) : "") + " ";
    return types;
}

TEST(Html5DisplayList, OnePlacementIsNewAndEndsItsFrame)
{
    const ScratchDir folder;
    const auto page = ExportPage(folder, test::kit::OneRectangle());
    const auto records = Records(page.data["MainFrame"]);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["type"].asInt(), 26);
    EXPECT_TRUE(records[0]["replace"].asBool());
    EXPECT_EQ(records[0]["depth"].asInt(), 1);
    EXPECT_EQ(records[1]["type"].asInt(), 1);
    EXPECT_EQ(page.data["MainFrame"]["type"].asInt(), 39);

    // The shape's solid red fill.
    const Json::Value& shape = page.data["tags"][0];
    EXPECT_EQ(shape["type"].asInt(), 2);
    EXPECT_EQ(shape["FillStyles"][0]["color"].asString(), "rgb(255,0,0)");
    // An opaque fill leaves fill-opacity out, so its absence stands for full opacity. The path's
    // fill below is a zero-based index into FillStyles.
    EXPECT_FALSE(shape["FillStyles"][0].isMember("fill-opacity"));
    EXPECT_EQ(shape["paths"][0]["fill"].asInt(), 0);
}

// ffmpeg's pictures, each defined under id 0 and shown by one shape that
// fills with bitmap 0: each frame places a shape filling with its own picture.
TEST(Html5DisplayList, PicturesUnderIdZeroShowEachInItsFrame)
{
    const ScratchDir folder;
    const auto page = ExportPage(folder, test::kit::PicturesUnderIdZero());
    std::map<std::string, std::string> pictures;  // by shape id
    for (const Json::Value& tag : page.data["tags"]) {
        if (tag["type"].asInt() != 2) continue;
        const Json::Value& fill = tag["FillStyles"][0];
        pictures[tag["id"].asString()] = fill["image"]["xlink:href"].asString();
    }
    // Placements are joined to the pictures through the shape's id. An id without a picture would
    // give an empty string here and fail the data:image/ check below.
    std::vector<std::string> shown;
    for (const Json::Value& record : Records(page.data["MainFrame"]))
        if (record["type"].asInt() == 26) shown.push_back(pictures[record["id"].asString()]);
    ASSERT_EQ(shown.size(), 3u);
    for (const std::string& picture : shown) EXPECT_TRUE(picture.starts_with("data:image/")) << picture.substr(0, 40);
    // All three pairs are compared: if bitmap 0 meant the same picture for each shape, the count
    // and the prefix would still be right and only these checks would fail.
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_NE(shown[0], shown[2]);
}

TEST(Html5DisplayList, RemovalsFollowTheDepthsOfThePreviousFrame)
{
    // In the first string frame 1 places depths 1 and 2, and frame 2 places depth 1 again and
    // removes depth 2 with a record of type 5.
    const struct {
        test::html5::Movie (*build)();
        const char* types;
    } cases[] = {
        // Frame 2 drops depth 2.
        {test::html5::LoopRemovingDepth2, "26@1 26@2 1 26@1 5@2 1 "},
        // Frame 1 removes what the last frame shows and it does not, when the movie loops.
        {test::html5::StopInFirstOfTwoFrames, "26@1 5@2 1 26@1 26@2 1 "},
    };
    for (const auto& c : cases) {
        const ScratchDir folder;
        const auto page = ExportPage(folder, c.build());
        EXPECT_EQ(Types(page.data["MainFrame"]), c.types);
    }
}

TEST(Html5DisplayList, FrameActionsCarryTheirStatements)
{
    const ScratchDir folder;
    const auto page = ExportPage(folder, test::html5::StopInFirstOfTwoFrames());
    // The first frame holds a placement, the removal needed for looping and then its end, so the
    // end with the frame's actions is at index 2.
    const Json::Value& frameEnd = page.data["MainFrame"]["ShowFrame"][2];
    ASSERT_EQ(frameEnd["type"].asInt(), 1);
    const Json::Value& entry = frameEnd["action"][0]["aslist"][0];
    EXPECT_EQ(frameEnd["action"][0]["type"].asInt(), 12);
    EXPECT_EQ(entry["code"].asInt(), 7);
    EXPECT_EQ(entry["statement"].asString(), "stop()");

    // The writer also takes action bytes without a movie around them. The frame number stays
    // zero-based in both the frame member and the statement's text.
    kvx::ExportContext context;
    kvx::CHtml5Writer writer(context);
    Json::Value object;
    // GotoFrame to the third frame (index 2), then Play.
    const uint8_t bytes[] = {0x81, 0x02, 0x00, 0x02, 0x00, 0x06, 0x00};
    ASSERT_TRUE(writer.BuildFrameActions(bytes, sizeof bytes, object));
    EXPECT_EQ(object["aslist"][0]["frame"].asInt(), 2);
    EXPECT_EQ(object["aslist"][0]["statement"].asString(), "gotoAndStop(2)");
    EXPECT_EQ(object["aslist"][1]["statement"].asString(), "play()");
}

TEST(Html5Styles, StyleObjectsFollowTheirTable)
{
    kvx::ExportContext context;
    kvx::CHtml5Writer writer(context);
    zelFillStyle solid;
    solid.type = FillSolid;
    // An alpha below 255 is written as a fraction of 255, here about 0.502, while the opaque
    // gradient stop further down gets no stop-opacity.
    solid.color = zelColor(1, 2, 3, 128);
    const Json::Value fill = writer.BuildFillStyle(solid);
    EXPECT_EQ(fill["color"].asString(), "rgb(1,2,3)");
    EXPECT_DOUBLE_EQ(fill["fill-opacity"].asDouble(), 128 / 255.0);

    zelFillStyle gradient;
    gradient.type = FillLinearGradient;
    gradient.gradient = std::make_unique<zelGradient>();
    // The SWF format defines the spread modes 0 to 2 (pad, reflect, repeat); a value outside them
    // has to come out as pad.
    gradient.gradient->spreadMode = 3;
    gradient.gradient->records.push_back(std::make_unique<zelGradientRecord>(255, zelColor(9, 8, 7)));
    const Json::Value linear = writer.BuildFillStyle(gradient);
    EXPECT_EQ(linear["spreadMethod"].asString(), "pad");
    // The SWF gradient square runs from -16384 to 16384 twips, and at 20 twips to the pixel its
    // left edge is at -819.2.
    EXPECT_DOUBLE_EQ(linear["x1"].asDouble(), -819.2);
    EXPECT_EQ(linear["stop"][0]["stop-color"].asString(), "rgb(9,8,7)");
    EXPECT_FALSE(linear["stop"][0].isMember("stop-opacity"));

    // Widths are in twips: 40 gives 2 pixels and 100 gives 5, but 5 gives 0.7 and not 0.25, so
    // that a hairline stays visible. The miter limit is 8.8 fixed point: 0x0A00 is 10, and 0x0380
    // is 3.5, which reads as 3 when taken as an integer.
    const struct {
        int32_t width;
        uint16_t miter;
        double strokeWidth;
        int miterLimit;
    } lines[] = {{5, 0x0380, 0.7, 3}, {40, 0x0300, 2.0, 3}, {100, 0x0A00, 5.0, 10}};
    for (const auto& c : lines) {
        zelLineStyle line;
        line.width = c.width;
        line.miterLimit = c.miter;
        line.cap = 2;
        const Json::Value object = writer.BuildLineStyle(line);
        EXPECT_DOUBLE_EQ(object["stroke-width"].asDouble(), c.strokeWidth);
        EXPECT_EQ(object["stroke-miterlimit"].asInt(), c.miterLimit);
        EXPECT_EQ(object["stroke-linecap"].asString(), "square");
        // The line was given no colour, so this is the default of zelLineStyle, opaque black.
        EXPECT_EQ(object["stroke"].asString(), "rgb(0,0,0)");
    }
}

TEST(Html5Filters, ShadowOffsetsGrowTheRegion)
{
    std::vector<std::unique_ptr<CSWFFilter>> filters;
    auto shadow = std::make_unique<CSWFFilterShadow>();
    // Angle and distance are 16.16 fixed point. A distance of 4 pixels at 45 degrees gives 4 *
    // 0.7071 = 2.83 on both axes.
    shadow->angle = int32_t(0.785398163 * 65536);  // 45 degrees
    shadow->distance = 4 << 16;
    shadow->blurX = shadow->blurY = 0;
    filters.push_back(std::move(shadow));
    // The first pair is the horizontal extent: 2000 twips are 100 pixels.
    const kvx::TwipsRect rect{0, 2000, 0, 1000};
    Json::Value record;
    kvx::CHtml5Writer::BuildFilters(record, filters, &rect);
    const Json::Value& entry = record["filters"]["record"][0];
    EXPECT_NEAR(entry["dx"].asDouble(), 2.83, 0.01);
    EXPECT_NEAR(entry["dy"].asDouble(), 2.83, 0.01);
    // The region is measured in shares of the shape's box. The offset adds 2.83 / 100 to the base
    // of 2.2, which makes about 2.228.
    EXPECT_NEAR(record["filters"]["rect"]["w"].asDouble(), 2.83 / 100 + 2.2, 0.001);

    // A rectangle without size divides by nothing.
    const kvx::TwipsRect empty{0, 0, 0, 0};
    Json::Value flat;
    kvx::CHtml5Writer::BuildFilters(flat, filters, &empty);
    // With no width to divide by, the offset's share is left out and the base remains.
    EXPECT_DOUBLE_EQ(flat["filters"]["rect"]["w"].asDouble(), 2.2);
}

TEST(Html5Morphs, InterpolationTruncatesEachProductBeforeSubtracting)
{
    zelFillStyle red, blue;
    red.type = blue.type = FillSolid;
    red.color = zelColor(255, 0, 0);
    blue.color = zelColor(0, 0, 255);
    // The result is written into the first fill. The ratio is just above one half, so 255 times it
    // is 127.5019 and truncates to 127: red becomes 255 - 127 = 128 and blue 0 + 127. Truncating
    // only the final difference, 127.498, would give 127 for red as well.
    kvx::InterpolateFill(red, blue, 32768 / 65535.0);
    EXPECT_EQ(red.color, zelColor(128, 0, 127));
}

TEST(Html5Morphs, StraightEdgeAgainstCurveBecomesACurve)
{
    zelMorphShape morph;
    morph.StartShape().records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(5, 0));
    morph.EndShape().records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(1, 1, 1, 1));
    // Both lists are changed in place so that paired edges are of one kind. The straight edge of 5
    // is split at its integer half, 5 / 2 = 2 for the control point, and the anchor takes the
    // remaining 3, so the sum stays 5 and the outline still closes.
    kvx::AlignMorphRecords(morph);
    ASSERT_EQ(morph.StartShape().records.size(), 1u);
    const auto& curve = static_cast<const zelShapeRecordEdgeCurved&>(*morph.StartShape().records[0]);
    // The cast above is unchecked, so the kind has to be confirmed before the curve's fields are
    // read.
    ASSERT_EQ(curve.Kind(), ShapeRecordCurvedEdge);
    EXPECT_EQ(curve.controlDx, 2);
    EXPECT_EQ(curve.anchorDx, 3);
}

TEST(Html5Morphs, FullRatioGivesTheEndGeometryAndUnpairedRecordsStay)
{
    zelShape start, end;
    start.fillStyles.push_back(std::make_unique<zelFillStyle>());
    start.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(100, 0));
    start.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 100));
    end.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(300, 40));
    // The start has two edges and one fill style, the end one edge and no style. The result
    // follows the start's counts, so only the first edge has a partner to move towards.
    const auto shape = kvx::InterpolateShape(start, end, 1.0);
    ASSERT_EQ(shape->records.size(), 2u);
    const auto& first = static_cast<const zelShapeRecordEdgeStraight&>(*shape->records[0]);
    const auto& second = static_cast<const zelShapeRecordEdgeStraight&>(*shape->records[1]);
    EXPECT_EQ(first.dx, 300);
    EXPECT_EQ(first.dy, 40);
    // Past the shorter list the start's geometry is kept.
    EXPECT_EQ(second.dy, 100);
    // Different style counts keep the start's styles.
    EXPECT_EQ(shape->fillStyles.size(), 1u);
}

TEST(Html5Morphs, EveryRatioPlacementGetsAFrameShapeOfItsOwn)
{
    const ScratchDir folder;
    const auto page = ExportPage(folder, test::kit::MorphShape());
    ASSERT_TRUE(page.exported);
    std::set<std::string> placed, defined;
    // Only ids with a hyphen belong to the shapes made for morph frames; other placements are left
    // out.
    for (const Json::Value& r : page.data["MainFrame"]["ShowFrame"])
        if (r["type"].asInt() == 26 && r["id"].asString().find('-') != std::string::npos) placed.insert(r["id"].asString());
    for (const Json::Value& tag : page.data["tags"])
        if (tag["id"].isString()) defined.insert(tag["id"].asString());
    // Equality works in both directions: a placed frame shape without a definition fails, and so
    // does a definition that is not placed. Being sets, they do not notice an id that occurs
    // twice.
    EXPECT_EQ(placed, defined);
}

// Glyph heights over the em: the kit's "A" is 800 units tall. DefineFont2
// glyphs have 1024 units to the em, DefineFont3 glyphs 20480, before
// version 8 too (where the glyphs' extent, 1600 units over their steps,
// once stood for the em and halved the text).
TEST(Html5Fonts, GlyphsKeepTheirSizeOnTheEm)
{
    const struct {
        uint8_t version;
        uint16_t code;
        double emHeight;
    } cases[] = {
        {10, 48, 800.0 / 1024},
        {10, 75, 800.0 / 20480},
        {6, 48, 800.0 / 1024},
        {6, 75, 800.0 / 20480},
    };
    for (const auto& c : cases) {
        const ScratchDir folder;
        // The kit's font tag has code 48, DefineFont2. Replacing it with 75 makes the same glyph
        // bytes a DefineFont3, so only the em differs between the cases.
        const auto page = ExportPage(folder, test::html5::Retagged(test::kit::StaticTextWithFont(), c.version, 48, c.code));
        const Json::Value* font = nullptr;
        for (const Json::Value& tag : page.data["tags"])
            if (tag["type"].asInt() == 10) font = &tag;
        ASSERT_NE(font, nullptr) << int(c.version) << " " << c.code;
        // Path text "M0 0l20 40l20 -40l-40 0": the first step rises by the glyph's height.
        double rise = 0;
        // The starred conversions skip the starting point and the first step's x and are not
        // counted, so a match returns 1. For the path above the value read is 40.
        ASSERT_EQ(std::sscanf((*font)["fonts"][0]["data"].asCString(), "M%*f %*fl%*f %lf", &rise), 1);
        // Only the ratio is compared, so the scale of the path cancels out as long as unitsperem
        // uses the same one. A rise of 40 has to meet an em of 51.2 to give 800 / 1024 = 0.78125.
        EXPECT_NEAR(std::abs(rise) / (*font)["unitsperem"].asDouble(), c.emHeight, 1e-9)
            << int(c.version) << " " << c.code << " " << (*font)["fonts"][0]["data"].asString();
    }
}

// Each run names its line and the alignment of its paragraph, as a player
// reads the HTML: values in any case, a break starting a line; an
// underlined run stands apart and says so.
TEST(Html5EditTexts, HtmlRunsCarryTheirLinesAlignmentsAndUnderlines)
{
    const ScratchDir folder;
    const auto page = ExportPage(folder, test::html5::HtmlEditText(
                                             "<p align=\"center\">Hello <u>under</u></p><p align=\"Justify\">j</p>"
                                             "<p>plain<br>line two</p>"));
    const Json::Value* text = nullptr;
    for (const Json::Value& tag : page.data["tags"])
        if (tag["texttype"] == "html") text = &tag;
    ASSERT_NE(text, nullptr);
    std::vector<std::tuple<std::string, unsigned, int, bool>> runs;
    // Members missing from a record read as 0 and false, which is what the plain paragraph is
    // expected to give.
    for (const Json::Value& record : (*text)["records"])
        runs.emplace_back(record["text"].asString(), record["line"].asUInt(), record.get("align", 0).asInt(),
                          record.get("underline", false).asBool());
    const std::vector<std::tuple<std::string, unsigned, int, bool>> expected{
        {"Hello ", 0, 2, false}, {"under", 0, 2, true}, {"j", 1, 3, false},
        {"plain", 2, 0, false},  {"line two", 3, 0, false}};
    EXPECT_EQ(runs, expected);
}

// The tab stops of a TEXTFORMAT (pixels, in the order given) reach every
// run of its paragraphs, sorted; a paragraph without them says none.
TEST(Html5EditTexts, HtmlRunsCarryTheirParagraphsTabStops)
{
    const ScratchDir folder;
    const auto page = ExportPage(folder, test::html5::HtmlEditText("<textformat tabstops=\"[120,40]\"><p>a\tb</p>"
                                                                   "<p><u>c</u>\td</p></textformat><p>e</p>"));
    const Json::Value* text = nullptr;
    for (const Json::Value& tag : page.data["tags"])
        if (tag["texttype"] == "html") text = &tag;
    ASSERT_NE(text, nullptr);
    std::vector<std::pair<std::string, std::vector<double>>> runs;
    for (const Json::Value& record : (*text)["records"]) {
        std::vector<double> stops;
        // A record without tabstops yields a null value, which has nothing to iterate, so its list
        // stays empty.
        for (const Json::Value& stop : record["tabstops"]) stops.push_back(stop.asDouble());
        runs.emplace_back(record["text"].asString(), stops);
    }
    // The end of the underline splits the second paragraph, and the tab goes to the start of the
    // following run. Both parts carry the stops.
    const std::vector<std::pair<std::string, std::vector<double>>> expected{
        {"a\tb", {40, 120}}, {"c", {40, 120}}, {"\td", {40, 120}}, {"e", {}}};
    EXPECT_EQ(runs, expected);
}

TEST(Html5Kit, EveryKitMovieGivesAPage)
{
    // The checks do not abort the test, so one failing movie is named and the others still run.
    for (const auto& entry : test::kit::AllMovies()) {
        const ScratchDir folder;
        const auto page = ExportPage(folder, entry.build());
        EXPECT_TRUE(page.exported) << entry.name;
        EXPECT_TRUE(page.data.isObject()) << entry.name;
        EXPECT_TRUE(page.data["MainFrame"].isObject()) << entry.name;
    }
}

TEST(Html5Corpus, EveryReadableFixtureGivesAPageWhoseDataParses)
{
    for (const auto& movie : test::CorpusMovies()) {
        const ScratchDir folder;
        const auto page = ExportPage(folder, test::ReadBytes(movie));
        // Without an exported page there is no data to look at, so only the summary is checked
        // before going on to the next movie.
        if (!page.exported) {
            // Only a movie the parser refuses (LZMA) may fail, and then cleanly.
            EXPECT_EQ(page.summary, "0") << movie;
            continue;
        }
        EXPECT_TRUE(page.data.isObject()) << movie;
        EXPECT_TRUE(page.data["MainFrame"]["ShowFrame"].isArray()) << movie;
        // The first closing script tag after the data has to be the page's own, recognised by its
        // two tabs and line end; the 2 steps over the tabs. A closing tag in a movie's text would
        // be found earlier and make the positions differ. If neither is found, npos and npos + 2
        // differ too.
        EXPECT_EQ(page.text.find("</script", page.text.find("var data =")),
                  page.text.find("\t\t</script>\r\n", page.text.find("var data =")) + 2)
            << movie;
    }
}

TEST(Html5Player, ScriptIsValidJavaScript)
{
    const auto script = test::RepoFixturesDir() / "../../resources/sprite.js";
    std::filesystem::path node;
    // The later folder wins when both hold a node.
    for (const char* folder : {"/usr/bin", "/usr/local/bin"})
        if (std::filesystem::exists(std::filesystem::path(folder) / "node")) node = std::filesystem::path(folder) / "node";
    if (node.empty()) GTEST_SKIP() << "node is not installed";
    // The --check option only parses the script and does not run it, so this covers syntax and not
    // behaviour.
    const auto result = test::RunCommand(node.string(), {"--check", script.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

} // namespace

} // namespace kvx
