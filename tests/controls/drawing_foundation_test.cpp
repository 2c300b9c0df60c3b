/*
 * Checks the drawing base by reading pixels back: blending and clipping in PixelBuffer,
 * conversions between RGB and HSB, and the bitmap routines for key colours, disabled pictures and
 * tints. Most expected values pin down integer rounding, so a change from truncating to rounding
 * would show up here. The bitmap tests draw into a memory DC and compare the target after turning
 * it into an image.
 */
#include "controls/bitmap_drawing.h"
#include "controls/colour_math.h"
#include "controls/pixel_buffer.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

namespace kvx {

namespace {

// The pixel's blue, green and red bytes as 0xRRGGBB.
uint32_t RgbAt(const PixelBuffer& buffer, int x, int y)
{
    // Pixel returns null for coordinates outside the buffer, so x and y must lie inside it.
    const uint8_t* p = buffer.Pixel(x, y);
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

TEST(PixelBuffer, Blends_RoundAsTheirSignedShiftsDo)
{
    PixelBuffer black, white;
    ASSERT_TRUE(black.Create(2, 2));
    ASSERT_TRUE(white.Create(2, 2));
    white.Fill(255, 255, 255);

    PixelBuffer buffer;
    buffer.Create(2, 2);
    // The blend starts from the black of a newly created buffer: 255 * 128 / 256 is 127.5, cut to
    // 127 or 0x7F.
    buffer.BlendColor(255, 255, 255, 128);
    EXPECT_EQ(RgbAt(buffer, 1, 1), 0x7F7F7Fu);
    buffer.Fill(255, 255, 255);
    // Going down, the difference is negative and the shift rounds towards minus infinity: -127.5
    // becomes -128, and 255 - 128 is again 127. A division would truncate to -127 and leave 128.
    buffer.BlendColor(0, 0, 0, 128);
    EXPECT_EQ(RgbAt(buffer, 0, 0), 0x7F7F7Fu);

    black.Blend(white, 128);
    EXPECT_EQ(RgbAt(black, 0, 1), 0x7F7F7Fu);
    // Ends of the range: 256 gives the colour or the source exactly, 0 keeps the pixel.
    buffer.Fill(10, 20, 30);
    buffer.BlendColor(200, 100, 0, 0);
    EXPECT_EQ(RgbAt(buffer, 0, 0), 0x0A141Eu);
    buffer.BlendColor(200, 100, 0, 256);
    EXPECT_EQ(RgbAt(buffer, 0, 0), 0xC86400u);
    black.Blend(white, 256);
    EXPECT_EQ(RgbAt(black, 0, 0), 0xFFFFFFu);
}

TEST(PixelBuffer, RectanglesAreClippedAndOtherSizesLeftAlone)
{
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(6, 6));
    // Starting at -2 with a size of 5 leaves columns and rows 0 to 2, which are the 9 pixels
    // counted below.
    buffer.FillRect(-2, -2, 5, 5, 255, 0, 0);
    int red = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (RgbAt(buffer, x, y) == 0xFF0000u) {
                ++red;
                EXPECT_TRUE(x < 3 && y < 3) << x << "," << y;
            }
    EXPECT_EQ(red, 9);
    buffer.FillRect(4, 4, 100, 100, 0, 0, 255);
    EXPECT_EQ(RgbAt(buffer, 5, 5), 0x0000FFu);
    EXPECT_EQ(buffer.Pixel(6, 0), nullptr);

    PixelBuffer small;
    small.Create(2, 2);
    small.Fill(255, 255, 255);
    // Source and target differ in size, so the blend does nothing at all, not even for the area
    // they share; at 256 any effect would be plainly visible.
    buffer.Blend(small, 256);
    EXPECT_EQ(RgbAt(buffer, 4, 4), 0x0000FFu);
    // A failed Create also drops the 2 x 2 pixels the buffer held before, leaving it empty.
    EXPECT_FALSE(small.Create(0, 5));
    EXPECT_TRUE(small.IsEmpty());
    small.Fill(1, 2, 3);  // an empty buffer takes fills without harm
}

TEST(PixelBuffer, RowsRunBottomUpWhenDrawn)
{
    PixelBuffer buffer;
    buffer.Create(3, 2);
    buffer.FillRect(0, 0, 3, 1, 255, 0, 0);  // the bottom row
    const wxImage image = PixelBufferImage(buffer);
    // The buffer's row 0 is the bottom one, while wxImage counts from the top, so in an image 2
    // high it appears at y 1.
    EXPECT_EQ(image.GetRed(0, 1), 255);
    EXPECT_EQ(image.GetRed(0, 0), 0);
}

TEST(ColourMath, ConversionsAndShades)
{
    // At hue 30 green is halfway up, 255 * 30 / 60 = 127.5, cut to 127. With zero saturation the
    // hue of 77 has no influence and the result is grey.
    const struct {
        HsbColour hsb;
        RgbColour rgb;
    } toRgb[] = {
        {{0, 255, 255}, {255, 0, 0}},       {{120, 255, 255}, {0, 255, 0}},  {{240, 255, 255}, {0, 0, 255}},
        {{77, 0, 128}, {128, 128, 128}},    {{300, 255, 255}, {255, 0, 255}}, {{30, 255, 255}, {255, 127, 0}},
    };
    for (const auto& c : toRgb) EXPECT_EQ(HsbToRgb(c.hsb), c.rgb) << c.hsb.h;

    // {255, 0, 1} lies just below the full circle at about 359.8 and is cut to 359 rather than
    // wrapping to 0. Greys have no hue and report 0.
    const struct {
        RgbColour rgb;
        HsbColour hsb;
    } toHsb[] = {
        {{255, 0, 0}, {0, 255, 255}},     {{255, 0, 255}, {300, 255, 255}}, {{0, 0, 0}, {0, 0, 0}},
        {{0, 255, 0}, {120, 255, 255}},   {{255, 0, 1}, {359, 255, 255}},   {{90, 90, 90}, {0, 0, 90}},
    };
    for (const auto& c : toHsb) EXPECT_EQ(RgbToHsb(c.rgb), c.hsb) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;

    // The slight version scales by 1.08 and the other by 1.25, each channel capped by itself: 240
    // * 1.08 = 259 becomes 255, and 150 * 1.25 = 187.5 becomes 187. Capping can therefore shift
    // the hue.
    EXPECT_EQ(LightenColorSlightly({240, 240, 240}), (RgbColour{255, 255, 255}));
    EXPECT_EQ(LightenColorSlightly({100, 150, 200}), (RgbColour{108, 162, 216}));
    EXPECT_EQ(LightenColor({100, 150, 210}), (RgbColour{125, 187, 255}));
}

TEST(BitmapDrawing, KeyColourLeavesTheTargetShowing)
{
    wxImage source(4, 4);
    source.SetRGB(wxRect(0, 0, 4, 4), 255, 0, 255);
    source.SetRGB(wxRect(1, 1, 2, 2), 0, 200, 0);
    wxBitmap target(8, 8, 24);
    {
        // The DC lives in its own scope so that the bitmap is deselected from it before
        // ConvertToImage reads the pixels.
        wxMemoryDC dc(target);
        dc.SetBackground(*wxBLUE_BRUSH);
        dc.Clear();
        DrawTransparentBitmap(dc, 2, 2, 4, 4, wxBitmap(source), 0, 0, wxColour(255, 0, 255));
    }
    const wxImage drawn = target.ConvertToImage();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Only the inner 2 x 2 pixels are not in the key colour; the ring around them must
            // show the blue background.
            const bool inner = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(drawn.GetRed(2 + x, 2 + y), 0);
            EXPECT_EQ(drawn.GetGreen(2 + x, 2 + y), inner ? 200 : 0) << x << "," << y;
            EXPECT_EQ(drawn.GetBlue(2 + x, 2 + y), inner ? 0 : 255) << x << "," << y;
        }
}

TEST(BitmapDrawing, DisabledPictureIsASilhouetteOfTheNonWhitePixels)
{
    wxImage source(3, 3);
    source.SetRGB(wxRect(0, 0, 3, 3), 255, 255, 255);
    // The only pixel that is not white, so it alone should leave a mark: its shadow at (0, 0) and
    // a lighter copy one pixel down and right.
    source.SetRGB(0, 0, 10, 200, 30);
    wxBitmap target(6, 6, 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DrawDisabledBitmap(dc, 0, 0, 3, 3, wxBitmap(source), 0, 0, wxColour(100, 100, 100));
    }
    const wxImage drawn = target.ConvertToImage();
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    EXPECT_EQ(wxColour(drawn.GetRed(0, 0), drawn.GetGreen(0, 0), drawn.GetBlue(0, 0)), shadow);
    // The light copy uses the given colour scaled by 1.25: 100 becomes 125.
    EXPECT_EQ(wxColour(drawn.GetRed(1, 1), drawn.GetGreen(1, 1), drawn.GetBlue(1, 1)), wxColour(125, 125, 125));
    EXPECT_EQ(drawn.GetRed(2, 2), 255);
}

TEST(BitmapDrawing, TintKeepsEachTermTruncated)
{
    wxImage image(2, 1);
    image.SetRGB(0, 0, 255, 0, 100);
    image.SetRGB(1, 0, 255, 0, 100);
    // The picture's weight is 255 - 80 = 175, so both weights add up to 255 of 256 and a tinted
    // white ends slightly darker. The rectangle covers only the first pixel; the second must stay
    // as it was.
    BlendRectWithColor(image, wxRect(0, 0, 1, 1), wxColour(0, 0, 128), 80);
    // 255 * 175 / 256 = 174; 100 * 175 / 256 + 128 * 80 / 256 = 68 + 40.
    EXPECT_EQ(image.GetRed(0, 0), 174);
    EXPECT_EQ(image.GetBlue(0, 0), 108);
    EXPECT_EQ(image.GetRed(1, 0), 255);
}

} // namespace

} // namespace kvx
