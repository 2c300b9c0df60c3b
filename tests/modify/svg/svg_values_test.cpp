/*
 * Checks the reader's static helpers directly, without a document: colours, numbers, transforms,
 * style lookups and curve geometry. Most tests are tables of a text and its exact result,
 * malformed texts among them. Matrices are compared as 16.16 fixed-point factors with translations
 * in twips, 20 to a pixel.
 */
#include "modify/svg/svg_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace kvx {

namespace {

TEST(SvgColor, ColoursAndMalformedTextsTable)
{
    struct Case {
        const char* color;
        const char* opacity;
        std::optional<uint32_t> argb;
    };
    // Eight hex digits put alpha last, so 80 moves to the front of the ARGB value. Opacity 0.5
    // gives 127.5, cut to 0x7F. Components of rgb() are clamped to 0 and 255. No value stands both
    // for none and for a text that can't be read.
    const Case cases[] = {
        {"#ff000080", "", 0x80FF0000},
        {"#00ff00", "0.5", 0x7F00FF00},
        {"rgb(255,128,0)", "", 0xFFFF8000},
        {"rgb( 10, 20, 30 )", "", 0xFF0A141E},
        {"rgb(300,-5,0)", "", 0xFFFF0000},
        {"green", "", 0xFF00FF00},
        {"gray", "", 0xFF808080},
        // Style values are trimmed: a blank after the colon changes nothing.
        {" #ff0000", "", 0xFFFF0000},
        {"none", "", std::nullopt},
        {"purple", "", std::nullopt},
        {"#1", "", std::nullopt},
        {"#abc", "", std::nullopt},
        {"#gg0000", "", std::nullopt},
        {"rgb(", "", std::nullopt},
        {"rgb(1,2)", "", std::nullopt},
        {"rgb(a,b,c)", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto color = CSvgReader::ParseColor(c.color, c.opacity);
        ASSERT_EQ(color.has_value(), c.argb.has_value()) << c.color;
        if (color) {
            EXPECT_EQ(color->Argb(), *c.argb) << c.color;
        }
    }
}

TEST(SvgNumber, ReadNumberTable)
{
    struct Case {
        const char* text;
        double value;
        const char* rest;
    };
    // The number is multiplied by 20 and the cursor is left behind it. Characters before a number
    // are skipped: "x-2e1y" gives -20 * 20 and leaves "y". An exponent without digits isn't
    // consumed. 1e308 * 20 exceeds the range of a double, so the row for 1e999 expects infinity.
    const Case cases[] = {
        {"12.5,3", 250, ",3"},       {".5 1", 10, " 1"},   {"+3", 60, ""},
        {"x-2e1y", -400, "y"},       {"1e", 20, "e"},      {"none", 0, ""},
        {"-", 0, ""},                {"1e999", 1e308 * 20, ""}, {"1e-999", 0, ""},
    };
    for (const Case& c : cases) {
        std::string_view cursor = c.text;
        EXPECT_EQ(CSvgReader::ReadNumber(cursor, 20), c.value) << c.text;
        EXPECT_EQ(cursor, c.rest) << c.text;
    }
}

TEST(SvgTransform, ParseMatrixTable)
{
    struct Case {
        const char* text;
        bool present;
        SWFMatrix value;
        bool scale, rotate;
    };
    // Values run scaleX, skew0, skew1, scaleY, then the translation. Fractions are cut, not
    // rounded: cos 45 * 65536 is 46340.95 and gives 46340, and a tangent just under 1 gives 65535.
    // Turning by 90 about (10, 0) sends the origin to (10, -10), or 200, -200 twips. A matrix()
    // with too few numbers is passed over while the translate after it still counts.
    const Case cases[] = {
        {"translate(10,20) scale(2)", true, {131072, 0, 0, 131072, 200, 400}, true, false},
        {"translate(10,20),rotate(90)", true, {0, 65536, -65536, 0, 200, 400}, true, true},
        {"rotate(90 10 0)", true, {0, 65536, -65536, 0, 200, -200}, true, true},
        {"scale(2,3) skewX(45)", true, {131072, 0, 131071, 196608, 0, 0}, true, true},
        {"skewY(45)", true, {65536, 65535, 0, 65536, 0, 0}, false, true},
        {"matrix(1 2 3) translate(1 1)", true, {65536, 0, 0, 65536, 20, 20}, false, false},
        {"perspective(2)", false, {}, false, false},
        {"translate(10)", true, {65536, 0, 0, 65536, 200, 0}, false, false},
        {"matrix(2 0.5 0 1 -3 4.5)", true, {131072, 32768, 0, 65536, -60, 90}, true, true},
        {"matrix(1e30 0 0 1 1e30 0)", true, {INT32_MAX, 0, 0, 65536, 1 << 28, 0}, true, false},
        {"rotate(45)", true, {46340, 46340, -46340, 46340, 0, 0}, true, true},
        {"translate", false, {}, false, false},
        {"", false, {}, false, false},
    };
    for (const Case& c : cases) {
        const auto matrix = CSvgReader::ParseMatrix(c.text, 1);
        ASSERT_EQ(matrix.has_value(), c.present) << c.text;
        // An absent matrix was expected if the ASSERT passed, and there is nothing more to
        // compare.
        if (!matrix) continue;
        EXPECT_EQ(matrix->Value(), c.value) << c.text;
        EXPECT_EQ(matrix->HasScale(), c.scale) << c.text;
        EXPECT_EQ(matrix->HasRotate(), c.rotate) << c.text;
    }
}

TEST(SvgTransform, PatternTransformsScaleTranslationsAsElementsDo)
{
    const auto matrix = CSvgReader::ParseMatrix("translate(1,2)", 20);
    ASSERT_TRUE(matrix);
    // The second argument multiplies the factors only. The translation stays at 1 * 20 and 2 * 20
    // twips and isn't scaled again.
    EXPECT_EQ(matrix->Value(), (SWFMatrix{20 << 16, 0, 0, 20 << 16, 20, 40}));
}

TEST(SvgTransform, MatrixTransformReadsMatrixAndTranslateForms)
{
    const zelMatrix m = CSvgReader::ParseMatrixTransform("matrix(2,0,0,3,10.9,-4.2)");
    EXPECT_EQ(m.scaleX, 2.0f);
    EXPECT_EQ(m.scaleY, 3.0f);
    // This form keeps translations in whole pixels, cut toward zero: 10.9 gives 10 and -4.2 gives
    // -4. ToFMatrix below turns pixels into twips, 3 into 60.
    EXPECT_EQ(m.translateX, 10);
    EXPECT_EQ(m.translateY, -4);
    const zelMatrix t = CSvgReader::ParseMatrixTransform("translate(5 6)");
    EXPECT_EQ(t.translateX, 5);
    EXPECT_EQ(t.scaleX, 1.0f);
    const zelMatrix r = CSvgReader::ParseMatrixTransform("translate(5 6) rotate(90)");
    EXPECT_NEAR(r.skew0, 1.0f, 1e-6);
    EXPECT_NEAR(r.skew1, -1.0f, 1e-6);
    EXPECT_EQ(r.translateY, 6);
    EXPECT_TRUE(CSvgReader::ParseMatrixTransform("").IsIdentity());

    const FMatrix f = CSvgReader::ToFMatrix(zelMatrix(1.5f, 1.5f, 0, 0, 3, 4));
    EXPECT_EQ(f.Value(), (SWFMatrix{98304, 0, 0, 98304, 60, 80}));
    EXPECT_TRUE(f.HasScale());
    EXPECT_FALSE(f.HasRotate());
}

TEST(SvgAttributes, StylePropertiesAndUrlIds)
{
    EXPECT_EQ(CSvgReader::GetStyleProperty("fill:red;stroke: blue ;", "stroke"), "blue");
    // A property has to match by its whole name, so "width" must not find the end of
    // "stroke-width".
    EXPECT_EQ(CSvgReader::GetStyleProperty("stroke-width:3", "width"), "");
    EXPECT_EQ(CSvgReader::GetStyleProperty("a:1; width:7", "width"), "7");
    EXPECT_EQ(CSvgReader::GetStyleProperty("fill:red", "stroke-linecap:"), "");
    EXPECT_EQ(CSvgReader::GetUrlId("url(#grad1)"), "grad1");
    EXPECT_EQ(CSvgReader::GetUrlId("url(grad1)"), "");
    EXPECT_EQ(CSvgReader::GetUrlId("url(#grad1"), "");
}

TEST(SvgGeometry, CubicSplitsIntoFourQuadratics)
{
    const auto pieces = CSvgReader::CubicToQuadratics({0, 0}, {0, 100}, {100, 100}, {100, 0});
    // The pieces end at t = 0.25, 0.5, 0.75 and 1. At 0.25 the cubic is at (15.625, 56.25), cut to
    // whole numbers. Each piece starts at the cut end before it, so no gap opens.
    EXPECT_EQ(pieces[0].end, (SvgPoint{15, 56}));
    EXPECT_EQ(pieces[1].end, (SvgPoint{50, 75}));
    EXPECT_EQ(pieces[2].end, (SvgPoint{84, 56}));
    EXPECT_EQ(pieces[3].end, (SvgPoint{100, 0}));
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(pieces[i].start, pieces[i - 1].end);
}

TEST(SvgGeometry, DirectionAngleCoversTheFourQuadrants)
{
    constexpr double pi = 3.14159265359;
    struct Case {
        double x2, y2, angle;
    };
    // Angles run from 0 up to a full turn and aren't negative: (-10, -10) gives 5 * pi / 4, where
    // atan2 would give -3 * pi / 4.
    const Case cases[] = {{10, 0, 0}, {0, 10, pi / 2}, {-10, 0, pi}, {0, -10, 3 * pi / 2}, {-10, -10, 5 * pi / 4}};
    for (const Case& c : cases) EXPECT_NEAR(CSvgReader::DirectionAngle(0, 0, c.x2, c.y2), c.angle, 1e-6);
}

TEST(SvgGeometry, DashListsThatNeverEndDrawSolid)
{
    // Commas and blanks both separate, and lengths stay unscaled. An empty list means a solid
    // line.
    EXPECT_EQ(CSvgReader::ParseDashList("5,5"), (std::vector<double>{5, 5}));
    EXPECT_EQ(CSvgReader::ParseDashList("5 3, 2 1"), (std::vector<double>{5, 3, 2, 1}));
    EXPECT_TRUE(CSvgReader::ParseDashList("0,0").empty());
    EXPECT_TRUE(CSvgReader::ParseDashList("-5,5").empty());
    EXPECT_TRUE(CSvgReader::ParseDashList("none").empty());
}

} // namespace

} // namespace kvx
