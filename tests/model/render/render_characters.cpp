/*
 * Builds shapes and images for the renderer tests and writes rendered pictures out as PNG files. A
 * path and its styles go into a DefineShape record, which is then serialized to tag bytes and read
 * back by the shape parser, so a test shape passes through the binary form. Images likewise go
 * through real PNG encoding. Callers own the returned objects.
 */
#include "model/render/render_characters.h"

#include "model/shape/shape_parser.h"
#include "swf/codec/png_encoder.h"
#include "swf/records/bit_stream.h"

#include <filesystem>
#include <fstream>

namespace kvx {

namespace test {

std::vector<kvx::ShapeRecord> RectanglePath(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t line)
{
    // The edges are deltas from the moveTo point and sum to zero, so the path closes where it
    // began.
    kvx::StyleChangeRecord start{.moveTo = kvx::TwipsPoint{x0, y0}, .fillStyle1 = 1u};
    if (line) start.lineStyle = line;
    return {start, kvx::StraightEdgeRecord{x1 - x0, 0}, kvx::StraightEdgeRecord{0, y1 - y0},
            kvx::StraightEdgeRecord{x0 - x1, 0}, kvx::StraightEdgeRecord{0, y0 - y1}};
}

kvx::DefineShapeRecord ShapeRecordOf(int version, const kvx::TwipsRect& bounds, kvx::ShapeStyles styles,
                                     std::vector<kvx::ShapeRecord> records)
{
    kvx::DefineShapeRecord shape;
    shape.version = uint8_t(version);
    shape.id = 1;
    shape.bounds = bounds;
    shape.shape.styles = std::move(styles);
    // Smallest n with 2^n greater than count, because index 0 means no style and count itself must
    // fit: 0 gives 0, 1 gives 1, 3 gives 2, 4 gives 3.
    auto bits = [](size_t count) {
        uint8_t n = 0;
        while ((size_t(1) << n) <= count) ++n;
        return n;
    };
    // Counted from the record, since the styles parameter has been moved from.
    shape.shape.shape.fillBits = bits(shape.shape.styles.fillStyles.size());
    shape.shape.shape.lineBits = bits(shape.shape.styles.lineStyles.size());
    shape.shape.shape.records = std::move(records);
    return shape;
}

std::unique_ptr<zelShape> ParsedShape(const kvx::DefineShapeRecord& record, uint16_t imageId, zelImage* image)
{
    // Tag codes indexed by shape version, so version must be 1 to 4; entry 0 only fills the gap.
    static constexpr uint16_t kCodes[] = {0, 2, 22, 32, 83};
    FBitStream body;
    kvx::WriteDefineShape(body, record);
    FBitStream tag;
    // The header carries the body length, so the body is written to its own stream first.
    tag.WriteTagHeader(kCodes[record.version], body.GetSize(), &body);
    const std::vector<uint8_t> bytes = tag.TakeBytes();
    auto shape = std::make_unique<zelShape>();
    zelShapeParser parser;
    // Registered before parsing so that bitmap fills can find it by id.
    if (image) parser.AddImage(imageId, image);
    parser.ParseShape(bytes, *shape);
    return shape;
}

kvx::FillStyle SolidFill(uint32_t argb)
{
    kvx::FillStyle fill;
    fill.type = kvx::FillType::kSolid;
    fill.color = argb;
    return fill;
}

kvx::LineStyle SolidLine(uint16_t width, uint32_t argb)
{
    kvx::LineStyle line;
    line.width = width;
    line.color = argb;
    return line;
}

std::unique_ptr<zelImage> PngImage(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb, int32_t x,
                                   int32_t y)
{
    std::vector<uint8_t> rgba;
    // Reorders each pixel into R, G, B, A bytes: 0x80FF4020 becomes FF 40 20 80.
    for (const uint32_t p : argb) {
        rgba.push_back(uint8_t(p >> 16));
        rgba.push_back(uint8_t(p >> 8));
        rgba.push_back(uint8_t(p));
        rgba.push_back(uint8_t(p >> 24));
    }
    std::vector<uint8_t> png;
    EncodeRgbaAsPng(png, rgba, width, height);
    auto image = std::make_unique<zelImage>();
    image->SetImageData(std::move(png), ImageFormatPng);
    image->bounds.Set(x, y, x + int32_t(width) * 20, y + int32_t(height) * 20);
    return image;
}

void DumpPicture(const Bitmap32& picture, const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(KORVEX_ARTIFACTS) / "render";
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> png;
    if (!EncodeRgbaAsPng(png, picture.RgbaBytes(), uint32_t(picture.width), uint32_t(picture.height))) return;
    std::ofstream(dir / (name + ".png"), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

} // namespace test

} // namespace kvx
