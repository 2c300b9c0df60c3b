/*
 * Pins the exact text that the XFL formatters give for floats, colours, integers and alpha
 * fractions. Each test passes literal values and compares whole strings, so digit counts, signs
 * and padding count too. The last test changes the process-wide locale and puts it back.
 */
#include "exportkit/xfl_values.h"

#include <gtest/gtest.h>

#include <clocale>

namespace kvx {

namespace {

TEST(XflValues, FloatsRoundHalvesAwayFromZeroAndSignOnlyBelowZero)
{
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // 0.125 is exact in binary, a true tie, which rounding to even would turn into 0.12. The sign
    // follows the value before rounding: -0.001 gives "-0.00", but -0.0 is not below zero and gets
    // none.
    const Case cases[] = {
        {0.125f, 2, "0.13"}, {12.5f, 0, "13"},   {-0.001f, 2, "-0.00"}, {0.0f, 2, "0.00"}, {-0.0f, 2, "0.00"},
        {-2.5f, 1, "-2.5"},  {0.5f, 2, "0.50"},  {12.0f, 2, "12.00"},   {-12.5f, 0, "-13"}, {99.995f, 2, "100.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(kvx::FormatXflFloat(c.value, c.decimals), c.text) << c.value;
}

TEST(XflValues, ColoursAndInts)
{
    EXPECT_EQ(kvx::FormatXflColor(0x00FF80), "#00FF80");
    EXPECT_EQ(kvx::FormatXflColor(0), "#000000");
    // Six digits are the minimum, not a limit: a 25-bit value shows seven, and -1 appears as its
    // unsigned 32-bit pattern.
    EXPECT_EQ(kvx::FormatXflColor(0x1000000), "#1000000");
    EXPECT_EQ(kvx::FormatXflColor(-1), "#FFFFFFFF");
    EXPECT_EQ(kvx::FormatXflInt(-7), "-7");
    EXPECT_EQ(kvx::FormatXflInt(550), "550");
}

TEST(XflValues, SolidAlphaInFloatFilterFractionsInDouble)
{
    // 128/255 is 0.50196078 to eight places, but the nearest float prints as 0.50196081. The two
    // functions must keep their different precision.
    EXPECT_EQ(kvx::FormatXflSolidAlpha(128), "0.50196081");
    EXPECT_EQ(kvx::FormatXflFilterFraction(128), "0.50196078");
    EXPECT_EQ(kvx::FormatXflSolidAlpha(0), "0.00000000");
    EXPECT_EQ(kvx::FormatXflFilterFraction(255), "1.00000000");
}

TEST(XflValues, NumbersIgnoreTheUsersLocale)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string it returned.
    const std::string saved = before ? before : "C";
    // German writes a decimal comma, so a formatter that follows the locale would give "12,50".
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale: run scripts/setup";
    EXPECT_EQ(kvx::FormatXflFloat(12.5f, 2), "12.50");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace

} // namespace kvx
