/*
 * Checks four independent helpers: grouping the digits of numbers, moving a rectangle onto the
 * screen, system error texts and splitting combo box items. The first two run through tables of
 * input and expected output.
 */
#include "appcore/display_helpers.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(FormatNumberGrouped, GroupsTheDigitsOfTheIntegerPart)
{
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // The sign does not count as a digit, so -123 gets no comma. Decimals are rounded and not
    // grouped: 12.346 with two gives 12.35. A negative number of decimals acts as 0.
    const Case cases[] = {
        {1234567, 0, "1,234,567"}, {999, 0, "999"},       {1234.5, 1, "1,234.5"},   {0, 0, "0"},
        {-123, 0, "-123"},         {-1234, 0, "-1,234"},   {-123456.25, 2, "-123,456.25"},
        {1000, 0, "1,000"},        {12.346, 2, "12.35"},   {1e15, 0, "1,000,000,000,000,000"},
        {5, 30, "5.00000000000000000000"},  // decimals are capped at 20
        {5, -3, "5"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatNumberGrouped(c.value, c.decimals), c.expected) << c.value;
}

TEST(FitRectToScreen, MovesTheRectangleOntoTheScreen)
{
    struct Case {
        kvx::ScreenRect in, out;
    };
    // The size stays the same even when it cannot fit. For 100 to 2100 on a width of 1920, the
    // right edge asks for a move of 180 to the left, but the move stops after 100, at the left
    // edge, and 2000 remains as the right side.
    const Case cases[] = {
        {{-10, 100, 390, 400}, {0, 100, 400, 400}},          // left edge off screen: moved right 10
        {{1550, 100, 1950, 400}, {1520, 100, 1920, 400}},     // right edge 30 beyond: moved left 30
        {{-5, 0, 1995, 300}, {0, 0, 2000, 300}},              // wider than the screen: left edge, overhangs
        {{100, -20, 300, 180}, {100, 0, 300, 200}},           // same rules for top and bottom
        {{100, 1000, 300, 1100}, {100, 980, 300, 1080}},
        {{10, 10, 20, 20}, {10, 10, 20, 20}},                 // already inside
        {{100, 0, 2100, 300}, {0, 0, 2000, 300}},             // too wide: stops at the left edge
    };
    for (const Case& c : cases) {
        // The function changes its argument, so it gets a copy and c.in stays available for the
        // failure messages.
        kvx::ScreenRect r = c.in;
        FitRectToScreen(r, 1920, 1080);
        EXPECT_EQ(r.left, c.out.left) << c.in.left;
        EXPECT_EQ(r.top, c.out.top) << c.in.top;
        EXPECT_EQ(r.right, c.out.right) << c.in.left;
        EXPECT_EQ(r.bottom, c.out.bottom) << c.in.top;
    }
}

TEST(GetLastErrorText, GivesTheSystemTextOrTheNumber)
{
    EXPECT_FALSE(GetLastErrorText(ENOENT).empty());
    // ENOENT is 2 on Linux, so "(2)" would mean that no system text was found.
    EXPECT_NE(GetLastErrorText(ENOENT), u"(2)");
    EXPECT_EQ(GetLastErrorText(1234), u"(1234)");
    // Without an argument the function reads errno, so nothing may come between setting it and the
    // call.
    errno = 1234;
    EXPECT_EQ(GetLastErrorText(), u"(1234)");
}

TEST(SplitComboItems, KeepsEveryPieceEvenEmptyOnes)
{
    // The number of pieces is one more than the number of line feeds, so even an empty text gives
    // one empty piece.
    EXPECT_EQ(SplitComboItems(u"A\nB"), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(SplitComboItems(u"A\nB\n"), (std::vector<std::u16string>{u"A", u"B", u""}));
    EXPECT_EQ(SplitComboItems(u"\n\nC"), (std::vector<std::u16string>{u"", u"", u"C"}));
    EXPECT_EQ(SplitComboItems(u""), (std::vector<std::u16string>{u""}));
}

} // namespace

} // namespace kvx
