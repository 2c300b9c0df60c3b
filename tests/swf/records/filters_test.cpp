/*
 * Tests the filter objects and the colour matrix arithmetic behind the colour adjustment filter.
 * The filter tests cover defaults, Clone and Difference, where Difference returns null for pairs
 * it cannot compare. The matrix tests build a 4 by 5 matrix from brightness, contrast, saturation
 * and hue, then recover the four numbers from it. They move from exact single values through
 * matrices that no adjustment produces to a grid over the full range.
 */
#include "swf/records/color_matrix_adjust.h"
#include "swf/records/filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace kvx {

namespace {

struct Adjustments {
    float brightness, contrast, saturation, hue;
};

// GetAdjustments writes through its four arguments in this order, which is also the order of the
// struct.
Adjustments Recover(const CColorMatrixAdjust& adjust)
{
    Adjustments a{};
    adjust.GetAdjustments(a.brightness, a.contrast, a.saturation, a.hue);
    return a;
}

Adjustments RoundTrip(float brightness, float contrast, float saturation, float hue)
{
    CColorMatrixAdjust adjust;
    adjust.BuildAdjustColorMatrix(brightness, contrast, saturation, hue);
    return Recover(adjust);
}

// Like RoundTrip but stops at the matrix, for tests that look at its elements.
CColorMatrixAdjust Built(float brightness, float contrast, float saturation, float hue)
{
    CColorMatrixAdjust adjust;
    adjust.BuildAdjustColorMatrix(brightness, contrast, saturation, hue);
    return adjust;
}

TEST(Filters, EachKindStartsWithItsDefaults)
{
    // The kind ids are dense from 0, so the loop asks for each one; 8 is an id of no kind and
    // gives null.
    for (unsigned id = 0; id < kFilterKindCount; ++id) {
        const auto filter = MakeFilter(uint8_t(id));
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->filterId, id);
    }
    EXPECT_EQ(MakeFilter(8), nullptr);
    EXPECT_EQ(GetFilterName(8), "unknown");

    const CSWFFilterShadow shadow;
    // Colours keep alpha in the top byte and red in the lowest, so this is opaque black.
    EXPECT_EQ(shadow.color, 0xFF000000u);
    EXPECT_EQ(shadow.blurX, 5 << 16);
    // 0xC910 is 51472, and 51472 / 65536 is about 0.7854, or 45 degrees in radians.
    EXPECT_EQ(shadow.angle, 0xC910);
    EXPECT_EQ(shadow.distance, 5 << 16);
    // An 8.8 number: 256 is 1.0.
    EXPECT_EQ(shadow.strength, 256);
    EXPECT_EQ(shadow.flags, 0x21);
    EXPECT_EQ(CSWFFilterBlur().flags, 8);
    EXPECT_EQ(CSWFFilterBevel().firstColor, 0xFFFFFFFFu);
    EXPECT_EQ(CSWFFilterBevel().secondColor, 0xFF000000u);
    const CSWFFilterGradientGlow glow;
    // Two stops, transparent white to opaque black; colours and ratios pair up by index.
    EXPECT_EQ(glow.colors, (std::vector<uint32_t>{0x00FFFFFF, 0xFF000000}));
    EXPECT_EQ(glow.ratios, (std::vector<uint8_t>{0, 255}));
    const CSWFFilterGradientBevel bevel;
    EXPECT_EQ(bevel.filterId, kFilterGradientBevel);
    EXPECT_EQ(bevel.colors, (std::vector<uint32_t>{0xFFFFFFFF, 0x000000FF, 0xFF000000}));
    EXPECT_EQ(bevel.ratios, (std::vector<uint8_t>{0, 128, 255}));
    // The glow flags 0x21 plus the inner bit 0x80.
    EXPECT_EQ(bevel.flags, 0xA1);
    EXPECT_TRUE(CSWFConvolutionFilter().matrix.empty());
    CColorMatrixAdjust identity;
    EXPECT_EQ(CSWFFilterAdjustColor().matrix, identity.GetColorMatrix());
}

TEST(Filters, Clone_CopiesEveryField)
{
    CSWFConvolutionFilter convolution;
    convolution.columns = 3;
    convolution.rows = 1;
    convolution.matrix = {1.5f, -2, 0.25f};
    convolution.defaultColor = 0x80402010;
    convolution.divisor = 3;
    const auto copy = convolution.Clone();
    // A cast to a reference throws if Clone returned a bare base object, so the cast itself checks
    // that the copy kept its type.
    const auto& c = dynamic_cast<const CSWFConvolutionFilter&>(*copy);
    EXPECT_EQ(c.matrix, convolution.matrix);
    EXPECT_EQ(c.defaultColor, 0x80402010u);
    EXPECT_EQ(c.divisor, 3);

    CSWFFilterGradientBevel bevel;
    // Moved away from its default so that a clone built afresh, rather than copied, would not
    // match.
    bevel.colors[1] = 0x11223344;
    const auto bevelCopy = bevel.Clone();
    EXPECT_EQ(bevelCopy->filterId, kFilterGradientBevel);
    EXPECT_EQ(dynamic_cast<const CSWFFilterGradientBevel&>(*bevelCopy).colors, bevel.colors);
}

TEST(Filters, Difference_IsPerChannelAndPerField)
{
    CSWFFilterGlow a, b;
    a.color = 0x30402010;  // red 0x10
    b.color = 0x10101020;  // red 0x20
    a.blurX = 3 << 16;
    a.strength = 100;
    const auto diff = a.Difference(b);
    ASSERT_NE(diff, nullptr);
    const auto& d = dynamic_cast<const CSWFFilterGlow&>(*diff);
    // By byte from the top: 0x30 - 0x10 = 0x20, 0x40 - 0x10 = 0x30, 0x20 - 0x10 = 0x10, and 0x10 -
    // 0x20 wraps to 0xF0. The wrap in red must not borrow from green.
    EXPECT_EQ(d.color, 0x203010F0u);
    // Fixed-point sizes are signed: 3.0 less the default 5.0 is -2.0. The strength is unsigned
    // 16-bit, so 100 - 256 wraps to 65380.
    EXPECT_EQ(d.blurX, -(2 << 16));
    EXPECT_EQ(d.blurY, 0);
    EXPECT_EQ(d.strength, uint16_t(100 - 256));
    EXPECT_EQ(d.flags, 0x21) << "the flags keep the default";

    CSWFFilterGradientBevel g1, g2;
    g2.ratios = {10, 100, 250};
    const auto gd = g1.Difference(g2);
    ASSERT_NE(gd, nullptr);
    EXPECT_EQ(gd->filterId, kFilterGradientBevel);
    // The default ratios 0, 128, 255 less 10, 100, 250 give -10, which wraps to 246, then 28 and
    // 5.
    EXPECT_EQ(dynamic_cast<const CSWFFilterGradientGlow&>(*gd).ratios, (std::vector<uint8_t>{246, 28, 5}));
    EXPECT_EQ(dynamic_cast<const CSWFFilterGradientGlow&>(*gd).colors, (std::vector<uint32_t>{0, 0, 0}));

    // A bare CSWFFilter has an id but no blur fields. On the left side a matching id gives a
    // result, while a typed filter less a bare one is null, as the next test shows.
    const CSWFFilter plain(kFilterBlur);
    EXPECT_NE(plain.Difference(CSWFFilterBlur()), nullptr);
}

TEST(Filters, Difference_IsNullForFiltersThatCannotBeCompared)
{
    CSWFFilterShadow shadow, inner;
    // Inner and outer shadows do not compare, although kind and fields match otherwise.
    inner.flags |= 0x80;
    EXPECT_EQ(shadow.Difference(inner), nullptr);
    EXPECT_EQ(CSWFFilterBlur().Difference(CSWFFilterGlow()), nullptr);
    EXPECT_EQ(CSWFFilterGlow().Difference(CSWFFilter(kFilterGlow)), nullptr);
    EXPECT_EQ(CSWFFilterGradientGlow().Difference(CSWFFilterGradientBevel()), nullptr);
    CSWFFilterGradientGlow three;
    // Both lists grow together, since a stop is a colour and its ratio. Three stops against two
    // give null.
    three.colors.push_back(0);
    three.ratios.push_back(0);
    EXPECT_EQ(CSWFFilterGradientGlow().Difference(three), nullptr);
    // Null even for two equal convolutions: this kind has no difference.
    EXPECT_EQ(CSWFConvolutionFilter().Difference(CSWFConvolutionFilter()), nullptr);
}

TEST(Filters, AdjustColorDifference_SubtractsTheAdjustments)
{
    CSWFFilterAdjustColor brighter, plain;
    brighter.matrix = Built(30, 0, 0, 0).GetColorMatrix();
    plain.matrix = Built(10, 0, 0, 0).GetColorMatrix();
    // The subtraction is done on the recovered adjustments, 30 - 10 = 20, and the result is a
    // matrix built again from them. Subtracting element by element would zero the diagonal
    // instead.
    const auto diff = brighter.Difference(plain);
    ASSERT_NE(diff, nullptr);
    CColorMatrixAdjust adjust;
    adjust.SetMatrix(dynamic_cast<const CSWFFilterAdjustColor&>(*diff).matrix);
    EXPECT_FLOAT_EQ(Recover(adjust).brightness, 20);
}

TEST(ColorMatrixAdjust, NoAdjustment_IsTheIdentity_AndReadsBackAsZeros)
{
    const CColorMatrixAdjust identity;
    EXPECT_EQ(Built(0, 0, 0, 0).Matrix(), identity.Matrix());
    const Adjustments a = Recover(identity);
    EXPECT_EQ(a.brightness, 0);
    EXPECT_EQ(a.contrast, 0);
    EXPECT_EQ(a.saturation, 0);
    EXPECT_EQ(a.hue, 0);
}

TEST(ColorMatrixAdjust, ValuesBeyondTheirRange_AreClamped)
{
    // The limits are 100 either way for brightness, contrast and saturation, and 180 either way
    // for hue.
    EXPECT_EQ(Built(150, 0, 0, 0).Matrix(), Built(100, 0, 0, 0).Matrix());
    EXPECT_EQ(Built(0, 0, 0, -200).Matrix(), Built(0, 0, 0, -180).Matrix());
    EXPECT_EQ(Built(0, 300, -101, 0).Matrix(), Built(0, 100, -100, 0).Matrix());
}

TEST(ColorMatrixAdjust, Contrast_UsesTheTable_AndInterpolatesBetweenSteps)
{
    EXPECT_EQ(CColorMatrixAdjust::ContrastTable(50), 1.0f);
    EXPECT_EQ(CColorMatrixAdjust::ContrastTable(51), 1.06f);
    // Multiplier 1 + x and offset -127 x / 2 for table value x.
    const auto at50 = Built(0, 50, 0, 0).Matrix();
    // The matrix is stored by rows of five, so 0, 6 and 12 are the diagonal and 4 is the red
    // offset. Table value 1.0 gives 1 + 1 = 2 and -127 / 2 = -63.5.
    EXPECT_FLOAT_EQ(at50[0], 2.0f);
    EXPECT_FLOAT_EQ(at50[4], -63.5f);
    // Halfway between 1.0 and 1.06 is 1.03, so the multiplier is 2.03.
    const auto at50half = Built(0, 50.5f, 0, 0).Matrix();
    EXPECT_FLOAT_EQ(at50half[0], 2.03f);
    EXPECT_FLOAT_EQ(at50half[12], 2.03f);
    EXPECT_FLOAT_EQ(at50half[4], -127 * 1.03f / 2);
    // Below zero the table is not used: 1 - 40 / 100 = 0.6.
    const auto negative = Built(0, -40, 0, 0).Matrix();
    EXPECT_FLOAT_EQ(negative[6], 0.6f);
}

TEST(ColorMatrixAdjust, SingleAdjustments_AreRecovered)
{
    const Adjustments brightness = RoundTrip(20, 0, 0, 0);
    EXPECT_FLOAT_EQ(brightness.brightness, 20);
    EXPECT_EQ(brightness.contrast, 0);
    EXPECT_EQ(brightness.saturation, 0);
    EXPECT_EQ(brightness.hue, 0);
    EXPECT_FLOAT_EQ(RoundTrip(0, 50, 0, 0).contrast, 50);
    EXPECT_FLOAT_EQ(RoundTrip(0, -30, 0, 0).contrast, -30);
    // Saturation and hue go through rounded float arithmetic both ways, hence a tolerance rather
    // than near-exact equality.
    EXPECT_NEAR(RoundTrip(0, 0, -50, 0).saturation, -50, 0.01);
    EXPECT_NEAR(RoundTrip(0, 0, 40, 0).saturation, 40, 0.01);
    EXPECT_NEAR(RoundTrip(0, 0, 0, 90).hue, 90, 0.01);
}

TEST(ColorMatrixAdjust, MatricesNoAdjustmentBuilds_GiveFiniteNumbers)
{
    const auto finite = [](const Adjustments& a) {
        return std::isfinite(a.brightness) && std::isfinite(a.contrast) && std::isfinite(a.saturation) &&
               std::isfinite(a.hue);
    };
    CColorMatrixAdjust adjust;
    adjust.SetMatrix({});
    const Adjustments zero = Recover(adjust);
    EXPECT_TRUE(finite(zero));
    // A multiplier of 0 is 1 + c / 100 at c = -100.
    EXPECT_EQ(zero.contrast, -100);

    // Red row all into red and blue row all into blue, at the weights that
    // zero the hue denominator; one that zeroes the saturation denominator;
    // and matrices holding infinities and NaN, as raw float bits from a
    // movie can.
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // Four rows of five per matrix. In the last one, squaring 1e30 already overflows a float.
    const std::array<float, 20> hostile[] = {
        {0.3086f, 0, 0.082f, 0, 0, 0, 1, 0, 0, 0, 0.3086f, 0, 0.082f, 0, 0, 0, 0, 0, 1, 0},
        {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0.3086f, 0, 0.082f, 0, 0, 0, 0, 0, 1, 0},
        {0.3f, 0.6f, 0.1f, 0, 0, 0, 1, 0, 0, 0, 0.3f, 0.6f, 0.1f, 0, 0, 0, 0, 0, 1, 0},
        {inf, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0},
        {1, 0, 0, 0, nan, 0, 1, 0, 0, 0, nan, 0, 1, 0, 0, 0, 0, 0, 1, 0},
        {1e30f, -1e30f, 1, 0, 1e30f, 0, 1, 0, 0, 0, 1e-30f, 0, 1, 0, 0, 0, 0, 0, 1, 0},
    };
    for (const auto& m : hostile) {
        adjust.SetMatrix(m);
        EXPECT_TRUE(finite(Recover(adjust)));
    }
}

// The inverse is only piecewise exact: contrast -100 collapses the matrix
// to its offsets and saturation -100 to grey, where hue and brightness are
// lost. The grid records how far it strays there and holds it close inside.
TEST(ColorMatrixAdjust, GridOfAdjustments_RecoversFiniteValues)
{
    constexpr const char* kNames[4] = {"brightness", "contrast", "saturation", "hue"};
    // Two maxima per adjustment: one over the whole grid, which is reported, and one that leaves
    // out contrast and saturation of -100, which is bounded.
    float worst[4] = {}, worstInside[4] = {};
    int points = 0;
    for (int b = -100; b <= 100; b += 10) {
        for (int c = -100; c <= 100; c += 10) {
            for (int s = -100; s <= 100; s += 10) {
                for (int h = -180; h <= 180; h += 30) {
                    const Adjustments got = RoundTrip(float(b), float(c), float(s), float(h));
                    const float values[4] = {got.brightness, got.contrast, got.saturation, got.hue};
                    const float wanted[4] = {float(b), float(c), float(s), float(h)};
                    const bool inside = c > -100 && s > -100;
                    for (int k = 0; k < 4; ++k) {
                        // This has to come before the maxima: std::max keeps its first argument
                        // when the second is NaN, so a NaN would vanish there.
                        ASSERT_TRUE(std::isfinite(values[k])) << b << " " << c << " " << s << " " << h;
                        float off = std::fabs(values[k] - wanted[k]);
                        // For a wanted -180 and a result of 180, off is 360 and becomes min(360,
                        // 0) = 0.
                        if (k == 3) off = std::min(off, 360 - off);  // -180 and 180 are one hue
                        worst[k] = std::max(worst[k], off);
                        if (inside) worstInside[k] = std::max(worstInside[k], off);
                    }
                    ++points;
                }
            }
        }
    }
    // 21 steps of 10 from -100 to 100 for three adjustments and 13 steps of 30 for hue: 120393
    // points.
    EXPECT_EQ(points, 21 * 21 * 21 * 13);
    for (int k = 0; k < 4; ++k) {
        std::printf("largest %s deviation: %g over the grid, %g with contrast and saturation above -100\n",
                    kNames[k], worst[k], worstInside[k]);
        RecordProperty(std::string(kNames[k]) + "_deviation", std::to_string(worst[k]));
        EXPECT_LE(worstInside[k], 0.01f) << kNames[k];
    }
}

} // namespace

} // namespace kvx
