// Thumbnails of one character of each kind against pictures kept in
// tests/fixtures/render, made by this renderer and checked by eye against
// the reference player. KORVEX_UPDATE_GOLDENS=1 writes them anew.
#include "model/image/image_samples.h"
#include "model/render/render_characters.h"

#include "model/object/data_keeper.h"
#include "model/render/character_render.h"
#include "model/shape/morph_shape.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "support/fixtures.h"
#include "swf/codec/png_encoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace kvx {

namespace {

using test::ParsedShape;
using test::RectanglePath;
using test::ShapeRecordOf;
using test::SolidFill;
using test::SolidLine;

// What one golden draws; `keep` holds what the subject refers to.
struct Scene {
    std::vector<std::unique_ptr<zelObj>> keep;
    std::unique_ptr<zelFont> font;
    zelObj* subject = nullptr;

    template <typename T>
    T* Keep(std::unique_ptr<T> object)
    {
        // The raw pointer is taken before the move empties the owner. It stays valid as the vector
        // grows, because only the owning pointers are relocated, and it has the concrete type T
        // for further setup.
        T* raw = object.get();
        keep.push_back(std::move(object));
        return raw;
    }
};

kvx::FillStyle Gradient(uint8_t type, std::vector<kvx::GradRecord> stops)
{
    kvx::FillStyle fill;
    fill.type = type;
    // The gradient square (32768 units) over 2000 twips, centred at 1000.
    fill.matrix.scaleX = fill.matrix.scaleY = 4000;
    // The scale is 16.16 fixed point: the square's edge at 16384 lands at 16384 * 4000 / 65536 +
    // 1000 = 2000, and the one at -16384 lands at 0.
    fill.matrix.translateX = fill.matrix.translateY = 1000;
    fill.gradient.records = std::move(stops);
    return fill;
}

std::unique_ptr<zelShape> Square(const kvx::FillStyle& fill)
{
    // Version 3 shapes store colours with alpha, which the half-transparent middle stop of the
    // linear gradient needs.
    return ParsedShape(ShapeRecordOf(3, {0, 2000, 0, 2000}, {{fill}, {}}, RectanglePath(0, 0, 2000, 2000)));
}

// A shape with a curved outline and a 3-pixel stroke.
std::unique_ptr<zelShape> StrokedDrop()
{
    // From (200, 1800) the curve bends around the control point (200, 200) to (1800, 200); the two
    // straight edges then go down to (1800, 1800) and back to the start.
    std::vector<kvx::ShapeRecord> records = {
        kvx::StyleChangeRecord{.moveTo = kvx::TwipsPoint{200, 1800}, .fillStyle1 = 1u, .lineStyle = 1u},
        kvx::CurvedEdgeRecord{0, -1600, 1600, 0},
        kvx::StraightEdgeRecord{0, 1600},
        kvx::StraightEdgeRecord{-1600, 0},
    };
    return ParsedShape(
        ShapeRecordOf(3, {200, 1800, 200, 1800}, {{SolidFill(0xFFFFCC00)}, {SolidLine(60, 0xFF203080)}}, records));
}

void MakeSolid(Scene& s)
{
    s.subject = s.Keep(Square(SolidFill(0xFF3366CC)));
}

void MakeLinearGradient(Scene& s)
{
    s.subject = s.Keep(Square(Gradient(kvx::FillType::kLinearGradient, {{0, 0xFFFF0000}, {128, 0x80FFFF00}, {255, 0xFF0000FF}})));
}

void MakeRadialGradient(Scene& s)
{
    s.subject = s.Keep(Square(Gradient(kvx::FillType::kRadialGradient, {{0, 0xFFFFFFFF}, {255, 0xFF008000}})));
}

void MakeBitmap(Scene& s)
{
    std::vector<uint32_t> pixels;
    // Red grows with x, green with y, and blue is a checkerboard, so a flipped or shifted bitmap
    // changes the picture. Pixel (3, 2) is 0xFF6040FF.
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) pixels.push_back(0xFF000000 | (x * 32) << 16 | (y * 32) << 8 | ((x + y) % 2) * 255);
    zelImage* image = s.Keep(test::PngImage(8, 8, pixels));
    kvx::FillStyle fill;
    fill.type = kvx::FillType::kRepeatingBitmap;
    // Must equal the image id given to ParsedShape below, or the fill would not find its image.
    fill.bitmapId = 9;
    // A texel covers 100 twips, so the 8-texel image spans 800 and repeats two and a half times
    // across the 2000-twip square.
    fill.matrix.scaleX = fill.matrix.scaleY = 100 << 16;  // 5 pixels a texel, repeating
    // Skews the tiles by 20 twips down for each texel across, so their rows do not line up with
    // the pixel rows.
    fill.matrix.rotateSkew0 = 20 << 16;
    s.subject = s.Keep(ParsedShape(ShapeRecordOf(3, {0, 2000, 0, 2000}, {{fill}, {}}, RectanglePath(0, 0, 2000, 2000)), 9, image));
}

void MakeStroke(Scene& s)
{
    s.subject = s.Keep(StrokedDrop());
}

void MakeStaticText(Scene& s)
{
    // The glyph records take a raw font pointer, so the scene holds the font until the picture is
    // drawn.
    s.font = std::make_unique<zelFont>("DejaVu Sans", false, false);
    auto text = std::make_unique<zelText>();
    int32_t x = 0;
    // Looping over a u16string rather than the bare literal leaves out the terminating null.
    for (const char16_t code : std::u16string(u"Kvx")) {
        text->AddGlyphRecord(code, s.font.get(), zelColor(0x20, 0x60, 0xA0), x, 900, 960);
        x += s.font->GetAdvance(code, 0) * 960 / 1020;
    }
    // After the loop x is the sum of the scaled advances, which serves as the right edge of the
    // text.
    text->bounds.Set(0, 0, x, 1100);
    s.subject = s.Keep(std::move(text));
}

// Two drops, one turned and tinted.
void MakeSprite(Scene& s)
{
    zelShape* drop = s.Keep(StrokedDrop());
    auto sprite = std::make_unique<zelSprite>();
    // Relies on a newly added layer already having a frame clip; both keys go into that one.
    zelFrameClip* clip =
        sprite->Timeline().AddLayer(std::make_unique<zelLayer>("Layer 1", 1))->FrameClips().front().get();
    clip->AddCharacterKey(drop, zelMatrix(), zelCxform(), 0, nullptr);
    zelCxform tint;
    // Red is multiplied and green is offset, so both halves of the colour transform are exercised:
    // the fill's red goes from 255 to 51, the stroke's green from 48 to 108.
    tint.redMul = 0.2f;
    tint.greenAdd = 60;
    // Equal scales with opposite skews of 0.7 make a 45 degree turn at about 0.99 size, since 0.7
    // times the square root of 2 is 0.99.
    clip->AddCharacterKey(drop, zelMatrix(0.7f, 0.7f, 0.7f, -0.7f, 1400, 300), tint, 0, nullptr);
    sprite->bounds.Set(0, 0, 3000, 2400);
    s.subject = s.Keep(std::move(sprite));
}

// The up state is drawn; the over state must not show.
void MakeButton(Scene& s)
{
    zelShape* up = s.Keep(Square(SolidFill(0xFF40A040)));
    zelShape* over = s.Keep(Square(SolidFill(0xFFFF0000)));
    auto button = std::make_unique<zelButton>();
    zelLayer* layer = button->States().GetLayer(0);
    // Half height moved down by 500 puts the green square at y 500 to 1500. The red over square
    // fills 0 to 2000, so it would show above and below if it were drawn too.
    layer->FindFrameClip(0)->AddCharacterKey(up, zelMatrix(1, 0.5f, 0, 0, 0, 500), zelCxform(), 0, nullptr);
    layer->FindFrameClip(1)->AddCharacterKey(over, zelMatrix(), zelCxform(), 0, nullptr);
    button->bounds.Set(0, 0, 2000, 2000);
    s.subject = s.Keep(std::move(button));
}

void MakeMorphShape(Scene& s)
{
    auto morph = std::make_unique<zelMorphShape>();
    // Copy fills the morph's own start and end shapes, so the temporaries can go at the end of
    // each statement and need no Keep.
    StrokedDrop()->Copy(&morph->StartShape());
    Square(SolidFill(0xFF000000))->Copy(&morph->EndShape());
    // These are the bounds of the start drop, not of the larger end square.
    morph->bounds.Set(200, 200, 1800, 1800);
    s.subject = s.Keep(std::move(morph));
}

// The name is both the file name of the kept picture and the trace label, so it must be unique. A
// new entry needs its picture written by an update run before it can pass.
const struct Golden {
    const char* name;
    void (*make)(Scene&);
} kGoldens[] = {
    {"solid", MakeSolid},         {"linear-gradient", MakeLinearGradient}, {"radial-gradient", MakeRadialGradient},
    {"bitmap", MakeBitmap},       {"stroke", MakeStroke},                  {"static-text", MakeStaticText},
    {"sprite", MakeSprite},       {"button", MakeButton},                  {"morph-shape", MakeMorphShape},
};

void WritePng(const Bitmap32& picture, const std::filesystem::path& file)
{
    std::vector<uint8_t> png;
    // A failed assertion returns from this helper only, leaving the file untouched; the calling
    // loop goes on.
    ASSERT_TRUE(EncodeRgbaAsPng(png, picture.RgbaBytes(), uint32_t(picture.width), uint32_t(picture.height)));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

TEST(RenderGoldens, EveryKindOfCharacterDrawsAsKept)
{
    // Only the variable's presence counts, so setting it to 0 also turns on updating.
    const bool update = std::getenv("KORVEX_UPDATE_GOLDENS") != nullptr;
    const std::filesystem::path dir = test::RepoFixturesDir() / "render";
    for (const Golden& golden : kGoldens) {
        SCOPED_TRACE(golden.name);
        // Declared before the scene, so the scene's objects are destroyed first, while the run
        // still exists.
        ModelRun run;
        Scene scene;
        golden.make(scene);
        const auto picture = RenderCharacterToBitmap({0, 0, 96, 96}, scene.subject, 0xF0F0F0);
        ASSERT_NE(picture, nullptr);
        // Dumped before the comparison, so a failing picture is there to look at.
        test::DumpPicture(*picture, golden.name);
        const std::filesystem::path file = dir / (std::string(golden.name) + ".png");
        if (update) {
            WritePng(*picture, file);
            continue;
        }
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> kept = test::DecodePngDirectly(test::ReadBytes(file), width, height);
        // The sizes are checked first because the loop below uses the index of a kept pixel for
        // the drawn picture as well.
        ASSERT_EQ(width, 96u);
        ASSERT_EQ(height, 96u);
        int differing = 0;
        for (size_t i = 0; i < kept.size(); ++i) {
            // Compares the four channels separately and allows a difference of 1: 0x80 against
            // 0x81 passes, against 0x82 fails. The break counts a pixel once however many channels
            // differ.
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int(kept[i] >> shift & 0xFF) - int(picture->pixels[i] >> shift & 0xFF)) > 1) {
                    ++differing;
                    break;
                }
            }
        }
        EXPECT_EQ(differing, 0) << "pixels off by more than 1; the picture is in artifacts/render";
    }
}

} // namespace

} // namespace kvx
