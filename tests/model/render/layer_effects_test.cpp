// The player's layer filters and compositing on a small layer: an opaque
// red 10 x 10 square in the middle of 40 x 40 transparent pixels.
#include "model/render/layer_effects.h"

#include "swf/records/filters.h"
#include "argb_colors.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::kRed;

std::unique_ptr<Bitmap32> SquareLayer()
{
    auto layer = Bitmap32::Make(40, 40);
    for (int y = 15; y < 25; ++y)
        for (int x = 15; x < 25; ++x) layer->Row(y)[x] = kRed;
    return layer;
}

uint32_t Alpha(uint32_t pixel) { return pixel >> 24; }

TEST(LayerEffects, BlurSpreadsTheEdgesAndKeepsTheMiddle)
{
    auto layer = SquareLayer();
    CSWFFilterBlur blur;
    blur.blurX = blur.blurY = 4 << 16;
    blur.flags = 1 << 3;  // one pass
    ASSERT_TRUE(ApplyLayerFilter(*layer, blur, 1.0f));
    EXPECT_EQ(layer->At(20, 20), kRed);
    EXPECT_GT(Alpha(layer->At(14, 20)), 0u);
    EXPECT_LT(Alpha(layer->At(15, 20)), 255u);
    EXPECT_EQ(layer->At(5, 5), 0u);
}

TEST(LayerEffects, GlowAndShadowPaintTheirColourOutsideAndInside)
{
    struct Case {
        const char* name;
        std::unique_ptr<CSWFFilter> filter;
        int x, y;           // a pixel the effect colours
        uint32_t channel;   // the effect colour's channel there
        bool keepsSource;   // the square's middle is still red
    };
    auto glow = [](uint8_t flags) {
        auto f = std::make_unique<CSWFFilterGlow>();
        f->color = 0xFF00FF00;  // opaque green
        f->blurX = f->blurY = 4 << 16;
        f->flags = flags;
        return f;
    };
    auto shadow = std::make_unique<CSWFFilterShadow>();
    shadow->color = 0xFFFF0000;  // opaque blue (red byte first)
    shadow->angle = 0;           // to the right
    shadow->distance = 8 << 16;
    shadow->blurX = shadow->blurY = 2 << 16;
    Case cases[] = {{"outer glow", glow(0x21), 14, 20, 0x0000FF00, true},
                    {"inner glow", glow(0xA1), 15, 20, 0x0000FF00, true},
                    {"knocked-out glow", glow(0x61), 14, 20, 0x0000FF00, false},
                    {"drop shadow", std::move(shadow), 30, 20, 0x000000FF, true}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = SquareLayer();
        ASSERT_TRUE(ApplyLayerFilter(*layer, *c.filter, 1.0f));
        EXPECT_GT(layer->At(c.x, c.y) & c.channel, 0u);
        EXPECT_EQ(layer->At(20, 20) == kRed, c.keepsSource);
    }
}

TEST(LayerEffects, AKindNoPlayerHasLeavesTheLayerAlone)
{
    auto layer = SquareLayer();
    const std::vector<uint32_t> before = layer->pixels;
    EXPECT_FALSE(ApplyLayerFilter(*layer, CSWFFilter(9), 1.0f));
    EXPECT_EQ(layer->pixels, before);
}

TEST(LayerEffects, BevelLightsTheSideFacingItsLightAndColourMatrixMixesChannels)
{
    auto layer = SquareLayer();
    CSWFFilterBevel bevel;  // white highlight, black shadow, light from the top left
    bevel.blurX = bevel.blurY = 2 << 16;
    bevel.distance = 2 << 16;
    bevel.flags = 0xA1;  // inner, one pass
    ASSERT_TRUE(ApplyLayerFilter(*layer, bevel, 1.0f));
    const auto brightness = [](uint32_t p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF); };
    EXPECT_GT(brightness(layer->At(15, 20)), brightness(kRed));  // the left edge: lit
    EXPECT_LT(brightness(layer->At(24, 20)), brightness(kRed));  // the right edge: in shadow
    EXPECT_EQ(layer->At(5, 5), 0u);                              // an inner bevel stays on the object

    auto swapped = SquareLayer();
    CSWFFilterAdjustColor matrix;  // red into blue, blue into red
    matrix.matrix = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    ASSERT_TRUE(ApplyLayerFilter(*swapped, matrix, 1.0f));
    EXPECT_EQ(swapped->At(20, 20), 0xFF0000FFu);
    EXPECT_EQ(swapped->At(5, 5), 0u);
}

TEST(LayerEffects, CompositingWeighsTheLayerByTheMaskAlpha)
{
    auto target = Bitmap32::Make(40, 40);
    for (uint32_t& p : target->pixels) p = 0xFFFFFFFF;
    auto mask = Bitmap32::Make(40, 40);
    for (int x = 0; x < 20; ++x) mask->Row(20)[x] = 0xFF000000;
    mask->Row(20)[17] = 0x80000000;
    auto layer = SquareLayer();
    CompositeLayer({target.get(), 0, 0}, {layer.get(), 0, 0}, mask.get());
    EXPECT_EQ(target->At(16, 20), kRed);
    EXPECT_EQ(target->At(22, 20), 0xFFFFFFFFu);  // outside the mask
    EXPECT_EQ(target->At(16, 16), 0xFFFFFFFFu);
    const uint32_t half = target->At(17, 20);
    EXPECT_EQ(half >> 16 & 0xFF, 0xFFu);
    EXPECT_NEAR(int(half & 0xFF), 127, 2);
}

} // namespace

} // namespace kvx
