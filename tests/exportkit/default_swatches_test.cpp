/*
 * Checks the colour conversion and the grid lookup behind the default swatches. SwatchHslOf takes
 * a colour to hue, saturation and lightness, and DefaultSwatchColor gives the colour of a row and
 * column, or nothing for a cell without one.
 */
#include "exportkit/default_swatches.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(DefaultSwatches, HueSaturationLightnessOnTheToolsScale)
{
    struct Case {
        kvx::SwatchRgb color;
        uint16_t hue, saturation, lightness;
    };
    // For 33 66 33 the highest part is 102 and the lowest 51. Lightness is 153 * 240 / 510 = 72
    // and saturation 51 * 240 / 153 = 80. Full saturation is 239, while full lightness is 240.
    const Case cases[] = {
        {{0x00, 0x33, 0x00}, 80, 239, 24}, {{0x33, 0x66, 0x33}, 80, 80, 72}, {{0xFF, 0xFF, 0xFF}, 0, 0, 240},
        {{0x00, 0xFF, 0x00}, 80, 239, 120}, {{0x00, 0x00, 0x00}, 0, 0, 0},   {{0xFF, 0x00, 0xFF}, 200, 239, 120},
    };
    for (const Case& c : cases) {
        const kvx::SwatchHsl hsl = kvx::SwatchHslOf(c.color);
        EXPECT_EQ(hsl.hue, c.hue) << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b);
        EXPECT_EQ(hsl.saturation, c.saturation) << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b);
        EXPECT_EQ(hsl.lightness, c.lightness) << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b);
    }
}

TEST(DefaultSwatches, GridHoldsKeyColoursAndWebColours)
{
    EXPECT_FALSE(kvx::DefaultSwatchColor(0, 0));
    EXPECT_FALSE(kvx::DefaultSwatchColor(11, 2));
    EXPECT_FALSE(kvx::DefaultSwatchColor(12, 1));
    const auto key = kvx::DefaultSwatchColor(6, 1);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->r, 0xFF);
    // Both parts are unsigned, so a sum of 0 means that each is 0.
    EXPECT_EQ(key->g + key->b, 0);
    // Row 7, column 20: red FF (third group of the lower half), green FF, blue 33.
    const auto web = kvx::DefaultSwatchColor(7, 20);
    ASSERT_TRUE(web);
    EXPECT_EQ(web->r, 0xFF);
    EXPECT_EQ(web->g, 0xFF);
    EXPECT_EQ(web->b, 0x33);
}

} // namespace

} // namespace kvx
