// The character renderer's entry and dispatch: picture sizes, background,
// fitting and centring, the font grid, images, timelines that place
// themselves, and texts that leave their fonts as they were.
#include "model/render/render_characters.h"
#include "model/support/library_objects.h"
#include "model/text/font_tag_builder.h"

#include "model/object/data_keeper.h"
#include "model/render/character_render.h"
#include "model/render/vg_device.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "util/limits.h"
#include "argb_colors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <pthread.h>

namespace kvx {

namespace {

using test::ParsedShape;
using test::Pixel;
using test::RectanglePath;
using test::ShapeRecordOf;
using test::SolidFill;

using test::kRed;
constexpr PixelRect kThumbnail{0, 0, 96, 96};

bool Near(uint32_t a, uint32_t b, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
    return true;
}

std::unique_ptr<zelShape> RedRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Coordinates are in twips, 20 to a pixel. The bounds go in as both x and then both y, unlike
    // the path, which takes corner by corner.
    return ParsedShape(ShapeRecordOf(3, {x0, x1, y0, y1}, {{SolidFill(kRed)}, {}}, RectanglePath(x0, y0, x1, y1)));
}

// A font of `count` square glyphs 1000 units wide.
std::unique_ptr<zelFont> SquareFont(size_t count)
{
    // Glyph i answers to the code 'A' + i. The font is written as a tag and then converted, so the
    // outlines that the tests draw come from the tag parser and not from shapes made by hand.
    kvx::DefineFont2Record record;
    record.id = 3;
    record.name = "Squares";
    record.glyphCount = uint16_t(count);
    record.codes = std::vector<uint16_t>();
    for (size_t i = 0; i < count; ++i) {
        record.glyphs.push_back(test::SquareGlyph(1000));
        record.codes->push_back(uint16_t('A' + i));
    }
    FBitStream body;
    kvx::WriteDefineFont2(body, record);
    auto font = std::make_unique<zelFont>();
    font->SetTagBytes(test::Tag(TagCode::DefineFont2, body.TakeBytes()));
    // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning a font
    // does not allow.
    EXPECT_TRUE(font->ConvertFontTag(true, true));
    return font;
}

TEST(RenderCharacter, PicturesWithoutWidthOrHeightAreRefused)
{
    ModelRun run;
    const auto shape = RedRectangle(0, 0, 200, 200);
    const auto font = SquareFont(3);
    // Empty in both directions, empty in one, and with the right edge left of the left one. Shape
    // and font are both tried because a font is drawn as a grid of glyphs, not as one fitted
    // picture.
    const PixelRect sizes[] = {{0, 0, 0, 0}, {0, 0, 0, 96}, {0, 0, 96, 0}, {10, 0, 5, 96}};
    for (const PixelRect& size : sizes) {
        EXPECT_EQ(RenderCharacterToBitmap(size, shape.get(), 0), nullptr);
        EXPECT_EQ(RenderCharacterToBitmap(size, font.get(), 0), nullptr);
    }
}

TEST(RenderCharacter, CharactersThatDrawNothingLeaveAnOpaqueBackground)
{
    ModelRun run;
    zelSprite sprite;
    sprite.bounds.Set(0, 0, 400, 400);
    zelButton button;
    button.bounds.Set(0, 0, 400, 400);
    // Null counts as a character that draws nothing. The colour is given without alpha and arrives
    // as 0xFF0A141E; the stride is in bytes, 7 pixels of 4.
    zelObj* objects[] = {nullptr, &sprite, &button};
    for (zelObj* object : objects) {
        const auto picture = RenderCharacterToBitmap({0, 0, 7, 5}, object, 0x0A141E);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, 7);
        EXPECT_EQ(picture->height, 5);
        EXPECT_EQ(picture->stride, 28);
        for (const uint32_t pixel : picture->pixels) ASSERT_EQ(pixel, 0xFF0A141Eu);
    }
}

TEST(RenderCharacter, WideShapeIsScaledToFitAndSitsInTheVerticalMiddle)
{
    ModelRun run;
    // Bounds 2000 x 1000, grown 2040 x 1040: scale 1920 / 2040, the shape
    // 94.1 x 47.1 pixels from (0.94, 24.5).
    const auto shape = RedRectangle(0, 0, 2000, 1000);
    const auto p = RenderCharacterToBitmap(kThumbnail, shape.get(), 0xFFFFFF);
    ASSERT_NE(p, nullptr);
    test::DumpPicture(*p, "wide-shape");
    // The shape covers rows 24.5 to 71.5, so rows 23 and 73 are background and rows 26 and 70 are
    // red; the probes keep off the partly covered edge rows.
    EXPECT_EQ(Pixel(*p, 48, 23), 0xFFFFFFFF);
    EXPECT_EQ(Pixel(*p, 48, 26), kRed);
    EXPECT_EQ(Pixel(*p, 48, 70), kRed);
    EXPECT_EQ(Pixel(*p, 48, 73), 0xFFFFFFFF);
    EXPECT_EQ(Pixel(*p, 2, 48), kRed);
    EXPECT_EQ(Pixel(*p, 93, 48), kRed);
    EXPECT_EQ(Pixel(*p, 95, 48), 0xFFFFFFFF);
}

TEST(RenderCharacter, FontGlyphsFillEightColumnsInTheInverseColour)
{
    ModelRun run;
    // Eight 1024-unit cells across 96 pixels: cells of 12 pixels, a glyph
    // of 1000 units 11.7 pixels from x = 1 and up to its row's bottom.
    const uint32_t glyph = 0xFFF5EBE1;  // 255 - (10, 20, 30)
    struct Case {
        size_t glyphs;
        int32_t height;
        std::vector<std::pair<int, int>> drawn;  // (column, row)
        std::vector<std::pair<int, int>> empty;
    };
    const Case cases[] = {
        {10, 96, {{0, 0}, {7, 0}, {0, 1}, {1, 1}}, {{2, 1}, {0, 2}}},
        // Room for two rows only: the rest is dropped, not drawn below.
        {40, 30, {{0, 0}, {7, 1}}, {{0, 2}}},
        // One glyph still allows two rows.
        {1, 96, {{0, 0}}, {{1, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        const auto font = SquareFont(c.glyphs);
        const auto p = RenderCharacterToBitmap({0, 0, 96, c.height}, font.get(), 0x0A141E);
        ASSERT_NE(p, nullptr);
        auto at = [&](std::pair<int, int> cell) { return Pixel(*p, 1 + 12 * cell.first + 6, 12 * cell.second + 6); };
        for (const auto& cell : c.drawn) EXPECT_EQ(at(cell), glyph) << c.glyphs << " glyphs";
        for (const auto& cell : c.empty)
            if (12 * cell.second + 6 < c.height) {
                EXPECT_EQ(at(cell), 0xFF0A141Eu) << c.glyphs << " glyphs";
            }
        // Row 2 would have its middle at y = 30, outside a picture 30 high, so the loop above
        // skips it. The strip left under the two rows, from y = 24, is probed here instead.
        if (c.height == 30) {
            EXPECT_EQ(Pixel(*p, 7, 28), 0xFF0A141Eu);
        }
    }
}

TEST(RenderCharacter, ImageDrawsExactlyItsBoundsFromItsFirstPixel)
{
    ModelRun run;
    // 4 x 2 pixels over (0, 0)-(80, 40) twips: scale 16 (from the grown
    // width 120), image pixel (0, 0) at picture (16, 32).
    const std::vector<uint32_t> pixels = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0,
                                          0xFFC0B0A0, 0xFF908070, 0xFF605040, 0xFF302010};
    const auto image = test::PngImage(4, 2, pixels);
    const auto p = RenderCharacterToBitmap(kThumbnail, image.get(), 0xFFFFFF);
    ASSERT_NE(p, nullptr);
    test::DumpPicture(*p, "image");
    // Image pixel i lies in column i % 4 and row i / 4. Enlarged it is a 16-pixel square, probed
    // near its middle, away from the neighbouring colours.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Near(Pixel(*p, 16 + 16 * (i % 4) + 8, 32 + 16 * (i / 4) + 8), pixels[size_t(i)])) << i;
    // One picture pixel outside each of the four sides: the image covers x 16 to 79 and y 32 to
    // 63, and no colour may spill over.
    EXPECT_EQ(Pixel(*p, 15, 40), 0xFFFFFFFF);
    EXPECT_EQ(Pixel(*p, 80, 40), 0xFFFFFFFF);
    EXPECT_EQ(Pixel(*p, 40, 31), 0xFFFFFFFF);
    EXPECT_EQ(Pixel(*p, 40, 64), 0xFFFFFFFF);
}

TEST(RenderCharacter, SpriteThatPlacesItselfStopsAtTheNestingCap)
{
    ModelRun run;
    const kvx::ScopedLimit nesting(kvx::GetLimits().spriteNesting, 3);
    // Each level draws a 5-pixel square and places the sprite again 10 pixels on.
    const auto square = RedRectangle(0, 0, 100, 100);
    zelSprite sprite;
    zelFrameClip* clip = sprite.Timeline().AddLayer(std::make_unique<zelLayer>("Layer 1", 1))->FrameClips().front().get();
    clip->AddCharacterKey(square.get(), zelMatrix(), zelCxform(), 0, nullptr);
    // 200 twips is 10 pixels. With a cap of 3 the sprite itself and three nested ones draw, at x =
    // 0, 10, 20 and 30; the fifth square, which would start at 40, is left out.
    clip->AddCharacterKey(&sprite, zelMatrix(1, 1, 0, 0, 200, 0), zelCxform(), 0, nullptr);

    CVGDevice device;
    device.background = zelColor(255, 255, 255);
    ASSERT_TRUE(device.Create(50, 5));
    device.Clear();
    device.DrawCharacter(&sprite, 0, zelMatrix(), zelCxform());
    const Bitmap32& p = *device.Bitmap();
    EXPECT_EQ(Pixel(p, 2, 2), kRed);
    EXPECT_EQ(Pixel(p, 12, 2), kRed);
    EXPECT_EQ(Pixel(p, 22, 2), kRed);
    EXPECT_EQ(Pixel(p, 32, 2), kRed);  // three levels nested in the first
    EXPECT_EQ(Pixel(p, 42, 2), 0xFFFFFFFF);
    EXPECT_TRUE(device.LeftOutNested());
}

// Each channel is multiplied, added to and only then clamped, whatever the
// addition: x4 and -1024 leaves an opaque alpha at 0.
TEST(RenderCharacter, PlacedColourTransformsClampEachChannelAfterMultiplyAndAdd)
{
    struct Case {
        float zelCxform::*mul;
        int32_t zelCxform::*add;
        float multiplier;
        int32_t addition;
        uint32_t shown;  // over white
    };
    // The square is opaque red. In the second case alpha is 4 * 255 - 768 = 252, which lets 3 of
    // white's 255 through in green and blue; in the fifth, blue is 0 + 300, held at 255. Clamping
    // right after the multiplication would turn the second alpha into 255 - 768, and white would
    // show.
    const Case cases[] = {
        {&zelCxform::alphaMul, &zelCxform::alphaAdd, 4.0f, -1024, 0xFFFFFFFF},
        {&zelCxform::alphaMul, &zelCxform::alphaAdd, 4.0f, -768, 0xFFFF0303},
        {&zelCxform::redMul, &zelCxform::redAdd, 4.0f, -1024, 0xFF000000},
        {&zelCxform::redMul, &zelCxform::redAdd, -1.0f, 255, 0xFF000000},
        {&zelCxform::blueMul, &zelCxform::blueAdd, 1.0f, 300, 0xFFFF00FF},
        {&zelCxform::greenMul, &zelCxform::greenAdd, 0.5f, -40000, kRed},
    };
    ModelRun run;
    const auto square = RedRectangle(0, 0, 80, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addition);
        zelCxform cxform;
        // The pointers to members choose the channel, so one loop serves the whole table; c.mul is
        // read first and then applied to cxform.
        cxform.*c.mul = c.multiplier;
        cxform.*c.add = c.addition;
        zelSprite sprite;
        sprite.Timeline().AddLayer(std::make_unique<zelLayer>("Layer 1", 1))->FrameClips().front()->AddCharacterKey(
            square.get(), zelMatrix(), cxform, 0, nullptr);
        CVGDevice device;
        device.background = zelColor(255, 255, 255);
        ASSERT_TRUE(device.Create(4, 4));
        device.Clear();
        device.DrawCharacter(&sprite, 0, zelMatrix(), zelCxform());
        EXPECT_TRUE(Near(Pixel(*device.Bitmap(), 2, 2), c.shown)) << std::hex << Pixel(*device.Bitmap(), 2, 2);
    }
}

// Runs `work` on a thread of its own with a stack of `bytes`: past it the
// test process dies.
void OnSmallStack(size_t bytes, const std::function<void()>& work)
{
    // A pthread is used because std::thread has no way to set the stack size.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    auto run = [](void* w) -> void* {
        (*static_cast<const std::function<void()>*>(w))();
        return nullptr;
    };
    // The thread gets the address of the caller's function, which stays alive because the join
    // below waits for it. A failed ASSERT leaves this function only, and the caller goes on with
    // its initial values.
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Sixty-four sprites each inside the one before draw the innermost square
// on a stack of 2 MiB (the drawing's stack grows by level, and the cap
// bounds the levels); one more level is left out, and the device says so.
TEST(RenderCharacter, SpritesNestedUpToTheCapDrawOnABoundedStack)
{
    const int cap = kvx::GetLimits().spriteNesting.load();
    ASSERT_EQ(cap, 64);
    for (const int levels : {cap, cap + 1}) {
        SCOPED_TRACE(levels);
        uint32_t middle = 0;
        bool leftOut = false;
        OnSmallStack(size_t(2) << 20, [&] {
            // The run is made on this thread, since the current keeper belongs to a thread and one
            // made by the caller would not be seen here.
            ModelRun run;
            const auto square = RedRectangle(0, 0, 80, 80);
            std::vector<std::unique_ptr<zelSprite>> sprites;
            zelObj* inner = square.get();
            // Builds from the inside out: the first sprite holds the square, each later one the
            // sprite before it. The vector may grow and move its unique_ptrs, but the sprites stay
            // where they are, so the placed pointers hold.
            for (int level = 0; level < levels; ++level) {
                auto& sprite = sprites.emplace_back(std::make_unique<zelSprite>());
                sprite->Timeline().AddLayer(std::make_unique<zelLayer>("Layer 1", 1))->FrameClips().front()->AddCharacterKey(
                    inner, zelMatrix(), zelCxform(), 0, nullptr);
                inner = sprite.get();
            }
            // The root is drawn directly and does not count as nested: 64 levels under it are
            // drawn, and with one more the sprite that holds the square is the one left out.
            zelSprite root;
            root.Timeline().AddLayer(std::make_unique<zelLayer>("Layer 1", 1))->FrameClips().front()->AddCharacterKey(
                inner, zelMatrix(), zelCxform(), 0, nullptr);
            CVGDevice device;
            device.background = zelColor(255, 255, 255);
            // Without a device both results keep their initial values, and a middle of 0 fails the
            // comparison made after the thread has ended.
            if (!device.Create(4, 4)) return;
            device.Clear();
            device.DrawCharacter(&root, 0, zelMatrix(), zelCxform());
            middle = Pixel(*device.Bitmap(), 2, 2);
            leftOut = device.LeftOutNested();
        });
        EXPECT_EQ(middle, levels == cap ? kRed : 0xFFFFFFFF);
        EXPECT_EQ(leftOut, levels > cap);
    }
}

TEST(RenderCharacter, SpriteThatPlacesItselfTwiceStaysWithinTheDrawCap)
{
    ModelRun run;
    const auto square = RedRectangle(0, 0, 20, 20);
    zelSprite sprite;
    sprite.bounds.Set(0, 0, 20, 20);
    zelFrameClip* clip = sprite.Timeline().AddLayer(std::make_unique<zelLayer>("Layer 1", 1))->FrameClips().front().get();
    clip->AddCharacterKey(square.get(), zelMatrix(), zelCxform(), 0, nullptr);
    clip->AddCharacterKey(&sprite, zelMatrix(), zelCxform(), 0, nullptr);
    clip->AddCharacterKey(&sprite, zelMatrix(), zelCxform(), 0, nullptr);
    // 2^32 placements without the cap.
    const kvx::ScopedLimit draws(kvx::GetLimits().renderDraws, uint64_t(1000));
    // Each level doubles the placements, so the tenth already has 1024, more than the 1000 draws
    // allowed. Reaching the cap is not a failure: the picture still comes back, with the square in
    // it.
    const auto p = RenderCharacterToBitmap({0, 0, 4, 4}, &sprite, 0xFFFFFF);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Pixel(*p, 2, 2), kRed);
}

TEST(RenderCharacter, TextDrawsGlyphsInTheirColourAndLeavesTheFontsOutlinesAlone)
{
    ModelRun run;
    zelFont font("DejaVu Sans", false, false);
    const zelShape* outline = font.GetGlyphShape(u'H', false);
    ASSERT_FALSE(outline->records.empty());
    const size_t fillsBefore = outline->fillStyles.size();

    // Both texts use the same font object, so a colour left behind in the shared outline by the
    // first would show in the second.
    for (const zelColor& colour : {zelColor(255, 0, 0), zelColor(0, 0, 255)}) {
        zelText text;
        text.AddGlyphRecord(u'H', &font, colour, 0, 1000, 1200);
        text.bounds.Set(0, 0, 1000, 1200);
        const auto p = RenderCharacterToBitmap(kThumbnail, &text, 0xFFFFFF);
        ASSERT_NE(p, nullptr);
        size_t inColour = 0;
        for (const uint32_t pixel : p->pixels) inColour += pixel == (colour.Argb() | 0xFF000000);
        EXPECT_GT(inColour, 100u);
        EXPECT_EQ(font.GetGlyphShape(u'H', false), outline);
        EXPECT_EQ(outline->fillStyles.size(), fillsBefore);
    }
}

} // namespace

namespace {

TEST(RenderStage, FrameIsDrawnAtScaleOneFromTwipZeroOnAStageSizedPicture)
{
    ModelRun run;
    const auto square = RedRectangle(0, 0, 200, 200);
    zelSprite root;
    root.Timeline().AddLayer(std::make_unique<zelLayer>("Layer 1", 1))->FrameClips().front()->AddCharacterKey(
        square.get(), zelMatrix(), zelCxform(), 0, nullptr);
    Rect stage;
    stage.Set(120, 120, 520, 330);  // a minimum other than 0 moves nothing
    const auto p = RenderStageFrame(root, 0, stage, 0x0A141E);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 20);
    EXPECT_EQ(p->height, 11);  // 10.5 pixels, rounded up
    // Had the drawing been shifted by the stage's minimum of 120 twips, or 6 pixels, the 10-pixel
    // square would end after pixel 3 and (9, 9) would show background.
    EXPECT_EQ(Pixel(*p, 0, 0), kRed);
    EXPECT_EQ(Pixel(*p, 9, 9), kRed);
    EXPECT_EQ(Pixel(*p, 10, 10), 0xFF0A141Eu);
}


// Movies place at depths up to 65,535; the model keeps them in 16 signed bits.
TEST(RenderStage, DepthsPastTheSignedRangeDrawOnTopAndMaskNothing)
{
    ModelRun run;
    const auto red = RedRectangle(0, 0, 200, 200);
    const auto blue = ParsedShape(ShapeRecordOf(3, {0, 100, 0, 200}, {{SolidFill(test::kBlue)}, {}},
                                                RectanglePath(0, 0, 100, 200)));
    zelSprite root;
    zelFrameClip& clip = *root.Timeline().AddLayer(std::make_unique<zelLayer>("Layer 1", 1))->FrameClips().front();
    // 40000 does not fit in 16 signed bits and is kept as 40000 - 65536 = -25536. Blue is added
    // first, so neither the order of adding nor a signed comparison would put it over red at depth
    // 1; the depth has to be taken as unsigned.
    clip.AddCharacterKey(blue.get(), zelMatrix(), zelCxform(), 0, nullptr)->depth = int16_t(uint16_t(40000));
    clip.AddCharacterKey(red.get(), zelMatrix(), zelCxform(), 0, nullptr)->depth = 1;
    Rect stage;
    stage.Set(0, 0, 200, 200);
    const auto p = RenderStageFrame(root, 0, stage, 0xFFFFFF);
    ASSERT_NE(p, nullptr);
    // Blue covers the left 5 pixels. Red showing at x = 7 means that blue did not act as a mask,
    // which would have cut red down to blue's area.
    EXPECT_EQ(Pixel(*p, 2, 5), test::kBlue);
    EXPECT_EQ(Pixel(*p, 7, 5), kRed);
}

} // namespace

} // namespace kvx
