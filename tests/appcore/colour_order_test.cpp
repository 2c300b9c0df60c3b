/*
 * Checks the two conversions between blue-first and red-first colour values, reading each table
 * row in both directions.
 */
#include "appcore/colour_order.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(ColourOrder, SwapsRedAndBlue_BothWays_AndDropsTheTopByte)
{
    const struct {
        uint32_t colorRef;  // 0x00BBGGRR
        uint32_t rgb;       // 0x00RRGGBB
    } cases[] = {
        {0x000000FF, 0x00FF0000},  // red
        {0x0000FF00, 0x0000FF00},  // green stays
        {0x00FF0000, 0x000000FF},  // blue
        {0x00332211, 0x00112233},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kvx::ColorRefToRgb(c.colorRef), c.rgb) << std::hex << c.colorRef;
        EXPECT_EQ(kvx::RgbToColorRef(c.rgb), c.colorRef) << std::hex << c.rgb;
    }
    // Stands apart from the table because the dropped 0xFF could not be recovered on the way back.
    EXPECT_EQ(kvx::ColorRefToRgb(0xFF332211), 0x00112233u);
}

} // namespace

} // namespace kvx
