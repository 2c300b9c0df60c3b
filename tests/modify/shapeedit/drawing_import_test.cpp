// SVG drawings brought into the shape editor (as Import reads them) and
// made into one replacement shape, drawn by our renderer and compared with
// the same SVG drawn by rsvg-convert.
#include "modify/shapeedit/drawing_import.h"
#include "modify/shapeedit/drawing_flattener.h"
#include "modify/shapeedit/edit_document.h"
#include "modify/svg/svg_reader.h"
#include "modify/svg/svg_tags.h"

#include "model/render/vg_device.h"
#include "model/shape/shape.h"
#include "model/shape/shape_file.h"
#include "swf/codec/png_encoder.h"
#include "support/fixtures.h"
#include "support/run_command.h"
#include "util/utf.h"

#include <gtest/gtest.h>

#include <cctype>

namespace kvx {

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 200, kHeight = 100;

std::string Svg(const std::string& elements)
{
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width=")svg" +
           std::to_string(kWidth) + R"svg(" height=")svg" + std::to_string(kHeight) + R"svg(">)svg" + elements + "</svg>";
}

// A 100 x 100 picture of four coloured quarters.
std::string QuartersImage()
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool right = x >= 50, low = y >= 50;
            rgba.insert(rgba.end(), {uint8_t(right ? 255 : 0), uint8_t(low ? 200 : 0), uint8_t(right != low ? 0 : 255),
                                     255});
        }
    return test::PngDataUri(rgba, 100, 100);
}

struct Drawing {
    const char* name;
    std::string elements;
    // Differing pixels allowed: 2 % of the picture, anti-aliased edges and
    // not parts; texts 5 %, since rsvg's text engine rounds each glyph's
    // advance to whole pixels and its lines come out up to 2 pixels shorter.
    long allowed = kWidth * kHeight * 2 / 100;
};

// The drawings of the import, each showing one thing SVG viewers draw.
std::vector<Drawing> Drawings()
{
    return {
        {"translated-group", R"svg(<rect x="20" y="20" width="60" height="60" fill="#ff0000"/>)svg"
                             R"svg(<g transform="translate(100,0)"><rect x="20" y="20" width="60" height="60" fill="#0000ff"/></g>)svg"},
        {"group-opacity", R"svg(<rect x="0" y="40" width="200" height="20" fill="#000000"/>)svg"
                          R"svg(<g opacity="0.5"><rect x="20" y="20" width="60" height="60" fill="#ff0000"/>)svg"
                          R"svg(<rect x="120" y="20" width="60" height="60" fill="#0000ff"/></g>)svg"},
        {"clip-over-image", R"svg(<defs><clipPath id="round"><circle cx="60" cy="50" r="40"/></clipPath></defs>)svg"
                            R"svg(<image x="10" y="0" width="100" height="100" clip-path="url(#round)" xlink:href=")svg" +
                                QuartersImage() + R"svg("/><rect x="130" y="30" width="40" height="40" fill="#00ff00"/>)svg"},
        {"nested-rotations", R"svg(<g transform="translate(100,50) rotate(30)">)svg"
                             R"svg(<rect x="-60" y="-8" width="120" height="16" fill="#ff0000"/>)svg"
                             R"svg(<g transform="rotate(45)"><rect x="-40" y="-6" width="80" height="12" fill="#00a000"/>)svg"
                             R"svg(<g transform="translate(10,0) rotate(-30) scale(0.5)">)svg"
                             R"svg(<rect x="-30" y="-30" width="60" height="60" fill="#0000ff"/></g></g></g>)svg"},
        {"top-level-transform", R"svg(<rect x="10" y="10" width="30" height="30" fill="#00a000"/>)svg"
                                R"svg(<rect width="60" height="40" fill="#ff0000" transform="translate(120,20) rotate(20)")svg"
                                R"svg( opacity="0.5"/>)svg"},
        {"text", R"svg(<text x="20" y="65" font-family="DejaVu Sans" font-size="40" fill="#008000">Korvex</text>)svg",
         kWidth * kHeight * 5 / 100},
    };
}

fs::path WriteSvg(const fs::path& folder, const Drawing& drawing)
{
    const fs::path svg = folder / (std::string(drawing.name) + ".svg");
    const std::string text = Svg(drawing.elements);
    test::WriteFile(svg.string(), std::vector<uint8_t>(text.begin(), text.end()));
    return svg;
}

// The shape drawn one twip to a twentieth of a pixel on white, as a PNG file.
void WritePicture(const zelShape& shape, const fs::path& png)
{
    CVGDevice device;
    ASSERT_TRUE(device.Create(kWidth, kHeight));
    device.background = zelColor(0xFF, 0xFF, 0xFF, 255);
    device.Clear();
    device.DrawCharacter(const_cast<zelShape*>(&shape), 0, zelMatrix(), zelCxform());
    const std::unique_ptr<Bitmap32> picture = device.TakeBitmap();
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = picture->At(x, y);
            rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
        }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeRgbaAsPng(bytes, rgba, kWidth, kHeight));
    test::WriteFile(png.string(), bytes);
}

// Pixels differing by more than a quarter of the range between the two
// pictures: edges drawn a little differently stay below it.
long DifferingPixels(const fs::path& a, const fs::path& b)
{
    const auto diff = test::RunCommand(test::InstalledProgram("compare").string(),
                                       {"-metric", "AE", "-fuzz", "25%", a.string(), b.string(), "null:"});
    EXPECT_TRUE(diff.exitCode == 0 || diff.exitCode == 1) << diff.err;
    if (diff.err.empty() || !std::isdigit(uint8_t(diff.err[0]))) return -1;
    return std::stol(diff.err);
}

void ExpectDrawnAsRsvgDraws(const fs::path& folder, const Drawing& drawing, const zelShape& shape, const char* how)
{
    const fs::path ours = folder / (std::string(drawing.name) + "-" + how + ".png");
    WritePicture(shape, ours);
    const fs::path theirs = folder / (std::string(drawing.name) + "-rsvg.png");
    const auto rsvg = test::RunCommand(test::InstalledProgram("rsvg-convert").string(),
                                       {"-b", "white", "-o", theirs.string(), (folder / drawing.name).string() + ".svg"});
    ASSERT_EQ(rsvg.exitCode, 0) << rsvg.err;
    const long differing = DifferingPixels(ours, theirs);
    EXPECT_GE(differing, 0) << drawing.name;
    EXPECT_LE(differing, drawing.allowed) << drawing.name << " (" << how << ")";
}

class DrawingImport : public testing::Test {
protected:
    void SetUp() override
    {
        if (test::InstalledProgram("rsvg-convert").empty() || test::InstalledProgram("compare").empty())
            GTEST_SKIP() << "rsvg-convert or compare is not installed";
    }
    test::ScratchDir folder_;
};

// Import reads the converted shape file into groups: each drawing, flat
// as the canvas shows it, draws as rsvg draws the SVG.
TEST_F(DrawingImport, EveryDrawingComesInAsRsvgDrawsIt)
{
    for (const Drawing& drawing : Drawings()) {
        const fs::path svg = WriteSvg(folder_.path(), drawing);
        const fs::path zls = folder_.path() / (std::string(drawing.name) + ".zls");
        ASSERT_TRUE(ConvertSvgToZls(Utf8ToWideString(svg.string()), Utf8ToWideString(zls.string()))) << drawing.name;
        EditDocument document;
        std::string error;
        std::unique_ptr<EditGroup> group = document.ReadShapeFile(zls.string(), &error);
        ASSERT_TRUE(group) << drawing.name << ": " << error;
        std::vector<PlacedShape> placed;
        group->GetDrawing(placed);
        const std::unique_ptr<zelShape> flat = FlattenDrawing(placed);
        document.WithModel([&] { ExpectDrawnAsRsvgDraws(folder_.path(), drawing, *flat, "import"); });
    }
}

// The replacement's shape file holds the whole drawing as one shape.
TEST_F(DrawingImport, ReplacementShapeFileHoldsTheWholeDrawingAsOneShape)
{
    for (const Drawing& drawing : Drawings()) {
        const fs::path svg = WriteSvg(folder_.path(), drawing);
        const fs::path zls = folder_.path() / (std::string(drawing.name) + "-one.zls");
        std::vector<std::string> notes;
        std::string error;
        ASSERT_TRUE(ImportDrawingAsShape(svg.string(), zls.string(), notes, &error)) << drawing.name << ": " << error;
        ShapeFileWriter file;
        ASSERT_TRUE(file.LoadFile(zls.string()));
        size_t shapes = 0;
        for (const auto& tag : file.Tags()) shapes += tag.code == 2 || tag.code == 22 || tag.code == 32 || tag.code == 83;
        EXPECT_EQ(shapes, 1u) << drawing.name;
        EditDocument document;
        std::unique_ptr<EditGroup> group = document.ReadShapeFile(zls.string(), &error);
        ASSERT_TRUE(group) << error;
        ASSERT_EQ(group->GetCharacterCount(), 1u);
        document.WithModel([&] { ExpectDrawnAsRsvgDraws(folder_.path(), drawing, *group->GetCharacter(0)->shape, "one"); });
    }
}

} // namespace

} // namespace kvx
