/*
 * Tests the arithmetic behind the colour pickers and flat buttons without showing a window:
 * positions to hue, saturation and value and back, the grid of swatches, HTML colour texts, the
 * choice of a bitmap frame and text wrapping. The custom colours are the exception to pure
 * arithmetic: they live in the shared application profile and in a loaded palette, so their test
 * has to set up and clear both.
 */
#include "controls/colour_picking.h"
#include "controls/flat_button_rules.h"

#include "appcore/app_profile.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(ColourPicking, StripAndSquareReachBothEnds)
{
    // Positions are clamped to the strip, and its length itself is a valid position: only 156 or
    // more gives the full 360, while 155 still falls short.
    EXPECT_EQ(HueFromPosition(0, 156), 0);
    EXPECT_EQ(HueFromPosition(155, 156), 356);
    EXPECT_EQ(HueFromPosition(156, 156), 360);
    EXPECT_EQ(HueFromPosition(400, 156), 360);
    EXPECT_EQ(HueFromPosition(-3, 156), 0);
    EXPECT_EQ(HueMarkerPosition(0, 156), 0);
    EXPECT_EQ(HueMarkerPosition(360, 156), 156);
    EXPECT_EQ(HueMarkerPosition(180, 156), 78);

    const wxSize square(128, 128);
    // Both axes run backwards: the top left corner is full saturation and value, and the bottom
    // right is zero. {500, -9} is clamped to the right and top edges, giving {0, 255}.
    EXPECT_EQ(SaturationValueFromPoint({0, 0}, square), (SaturationValue{255, 255}));
    EXPECT_EQ(SaturationValueFromPoint({128, 128}, square), (SaturationValue{0, 0}));
    EXPECT_EQ(SaturationValueFromPoint({500, -9}, square), (SaturationValue{0, 255}));
    EXPECT_EQ(SaturationValueMarker({0, 0}, square), wxPoint(128, 128));
    EXPECT_EQ(SaturationValueMarker({255, 255}, square), wxPoint(0, 0));
}

TEST(ColourPicking, SwatchPaletteCellsAndFit)
{
    // The grid has 19 columns of 9 pixels and 15 rows of 8, plus one closing line each way: 19 * 9
    // + 1 = 172 and 15 * 8 + 1 = 121.
    EXPECT_EQ(swatch::FitToCells({171, 126}), wxSize(172, 121));
    EXPECT_EQ(swatch::ColourAt({18, 7}), 0xFFFF33);
    EXPECT_EQ(swatch::ColourAt({0, 0}), 0x000000);
    // -1 stands for no colour, both for the spacer row and for the empty cell.
    EXPECT_EQ(swatch::ColourAt({3, swatch::kSpacerRow}), -1);
    EXPECT_EQ(swatch::ColourAt({}), -1);
    EXPECT_EQ(swatch::CellOfColour(0xFFFFFF), (swatch::Cell{0, 5}));
    EXPECT_TRUE(swatch::CellOfColour(-1).IsNone());
    EXPECT_TRUE(swatch::CellOfColour(0x123456).IsNone());

    // 9 x 8 pixel cells: the spacer row is no cell; points past the grid stay on its last cell.
    const wxSize grid(172, 121);
    // 10 / 9 is column 1 and 57 / 8 is row 7.
    EXPECT_EQ(swatch::CellAt({10, 57}, grid), (swatch::Cell{1, 7}));
    EXPECT_TRUE(swatch::CellAt({10, 12 * 8 + 2}, grid).IsNone());
    EXPECT_EQ(swatch::CellAt({999, 999}, grid), (swatch::Cell{18, 14}));
}

TEST(ColourPicking, CustomColoursFillEmptySlotsThenShift)
{
    kvx::ProfileStore& profile = kvx::AppProfile();
    // -1 marks a slot as empty. All slots are emptied first because the profile may hold colours
    // from elsewhere.
    for (int i = 0; i < swatch::kCustomCount; ++i) profile.SetInt("Color Swatch", "Color #" + std::to_string(i), -1);
    swatch::AddCustomColour(0x102030);
    EXPECT_EQ(profile.GetInt("Color Swatch", "Color #0", -1), 0x102030);
    EXPECT_EQ(swatch::ColourAt({0, 13}), 0x102030);

    // Each slot holds its own number, so a shift by one shows as slot i holding i + 1. The oldest
    // colour drops out and the new one goes to the last slot, 37.
    for (int i = 0; i < swatch::kCustomCount; ++i) profile.SetInt("Color Swatch", "Color #" + std::to_string(i), i);
    swatch::AddCustomColour(0xABCDEF);
    for (int i = 0; i + 1 < swatch::kCustomCount; ++i)
        EXPECT_EQ(profile.GetInt("Color Swatch", "Color #" + std::to_string(i), -1), i + 1) << i;
    EXPECT_EQ(profile.GetInt("Color Swatch", "Color #37", -1), 0xABCDEF);
    EXPECT_EQ(swatch::ColourAt({18, 14}), 0xABCDEF);
    for (int i = 0; i < swatch::kCustomCount; ++i) profile.SetInt("Color Swatch", "Color #" + std::to_string(i), -1);
    // The palette keeps a loaded copy of the slots, so it is read again after they are emptied;
    // otherwise other tests would still see these colours.
    swatch::LoadSwatchColors();
}

TEST(ColourPicking, HtmlTextsAndOpacity)
{
    // Short texts are filled with zeros on the right, long ones are cut after six digits, and a
    // character that is no hex digit counts as 0.
    EXPECT_EQ(ParseHtmlColor("#fa"), 0xFA0000);
    EXPECT_EQ(ParseHtmlColor("12345"), 0x123450);
    EXPECT_EQ(ParseHtmlColor("#1234567"), 0x123456);
    EXPECT_EQ(ParseHtmlColor("#zz00ff"), 0x0000FF);
    EXPECT_FALSE(ParseHtmlColor("").has_value());
    EXPECT_EQ(FormatHtmlColor(0xABCDEF), "#abcdef");
    EXPECT_EQ(AlphaPercent(127), 50);
    // 127 and 128 are 49.8 and 50.2 percent, and both round to 50, so the percentage cannot tell
    // them apart.
    EXPECT_EQ(AlphaPercent(128), 50);
    EXPECT_EQ(AlphaPercent(255), 100);
    EXPECT_EQ(AlphaPercent(0), 0);
}

TEST(FlatButtonRules, FrameOfTheStripByState)
{
    // A strip with too few pictures falls back to its last one: the down state takes frame 2 of
    // four, 1 of two and 0 of one. With five frames, the hot state depends on FBS_FLAT.
    const struct {
        bool enabled;
        int state;
        int frames;
        uint32_t style;
        int frame;
    } cases[] = {
        {true, kFlatNormal, 4, FBS_FLAT, 0}, {true, kFlatHot, 4, FBS_FLAT, 1},  {true, kFlatDown, 4, FBS_FLAT, 2},
        {false, kFlatHot, 4, FBS_FLAT, 1},   {true, kFlatDown, 2, FBS_FLAT, 1}, {true, kFlatHot, 5, FBS_FLAT, 0},
        {true, kFlatHot, 5, 0, 1},           {true, kFlatHot, 1, FBS_FLAT, 0},  {true, kFlatDown, 1, FBS_FLAT, 0},
        {false, kFlatDown, 1, FBS_FLAT, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BitmapFrameFor(c.enabled, c.state, c.frames, c.style), c.frame)
            << c.enabled << " state " << c.state << " frames " << c.frames;
}

TEST(FlatButtonRules, WrapBreaksAtTheLastSpaceThatFits)
{
    // One unit per character.
    const auto measure = [](std::string_view part) { return int(part.size()); };
    // For width 9, "one two" fits with 7 but "one two three" needs 13, so the break comes after
    // "two"; "three four" needs 10 and breaks again. A word wider than the limit stays whole.
    const struct {
        const char* text;
        int width;
        const char* wrapped;
        int lines;
    } cases[] = {
        {"short", 10, "short", 1},
        {"one two three four", 9, "one two\nthree\nfour", 3},
        {"one two three", 9, "one two\nthree", 2},
        {"unbreakableword", 5, "unbreakableword", 1},
        {"a verylongword", 5, "a\nverylongword", 2},
    };
    for (const auto& c : cases) {
        // WrapTextLines works in place, turning the space at each break into a newline, so every
        // case starts from its own copy.
        std::string text = c.text;
        EXPECT_EQ(WrapTextLines(text, c.width, measure), c.lines) << c.text;
        EXPECT_EQ(text, c.wrapped) << c.text;
    }
}

} // namespace

} // namespace kvx
