// The model's shape parser over kept shape bytes (seeds: the definition_seeds
// files). The first byte picks a code of definition_codes.h and a mode
// (its version part modulo 3): the rest is a body under a header of that
// code, a whole tag with its own header, or a bare shape-record stream.
// Bitmap fills find an image in the library (id 1) or in the parser's
// table (id 3); id 2 names a shape. The parse's result is one of its
// codes, no gradient fill is left without its gradient, and the shape can
// be used, streamed and read back.
#include "definition_codes.h"

#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape_parser.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "swf/records/bit_stream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kvx {

namespace {

void Check(bool condition)
{
    if (!condition) __builtin_trap();
}

void CheckFill(const zelFillStyle* fill)
{
    if (fill && IsGradientFill(fill->type)) Check(fill->gradient != nullptr);
}

void CheckStyles(const std::vector<std::unique_ptr<zelFillStyle>>& fills,
                 const std::vector<std::unique_ptr<zelLineStyle>>& lines)
{
    for (const auto& fill : fills) CheckFill(fill.get());
    for (const auto& line : lines) CheckFill(line->fill.get());
}

void Use(const zelShape& shape)
{
    CheckStyles(shape.fillStyles, shape.lineStyles);
    for (const auto& record : shape.records)
        if (record->Kind() == ShapeRecordStyleChange) {
            const auto& change = static_cast<const zelShapeRecordChange&>(*record);
            CheckStyles(change.newFillStyles, change.newLineStyles);
        }
    std::vector<zelObj*> used;
    shape.GetUsedComponents(used);
    shape.GetDefineShapeVersion();
    Check(shape.Clone() != nullptr);
    oBinStream out;
    shape.WriteToBinStream(out);
    const std::vector<uint8_t> bytes = out.Flatten();
    iBinStream in(bytes);
    zelShape back;
    Check(back.ReadFromBinStream(in) && in.Left() == 0);
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const uint16_t code = fuzz::kDefinitionCodes[data[0] % fuzz::kDefinitionCodeCount];
    const unsigned mode = data[0] / fuzz::kDefinitionCodeCount % 3;
    const std::span<const uint8_t> rest(data + 1, size - 1);

    ModelRun run;
    zelLibrary& library = zelDataKeeper::Instance().Library();
    auto image = std::make_unique<zelImage>();
    image->characterId = 1;
    image->matrix.scaleX = 0.25f;
    library.AddComponent(std::move(image), true);
    auto shapeComponent = std::make_unique<zelShape>();
    shapeComponent->characterId = 2;
    library.AddComponent(std::move(shapeComponent), true);
    zelImage tableImage;
    zelShapeParser parser;
    parser.AddImage(3, &tableImage);

    zelShape shape;
    int result = 0;
    if (mode == 0) {
        FBitStream tag;
        tag.WriteTagHeader(code, rest.size());
        for (const uint8_t byte : rest) tag.WriteByte(byte);
        result = parser.ParseShape(tag.TakeBytes(), shape);
    } else if (mode == 1) {
        result = parser.ParseShape(rest, shape);
    } else {
        result = parser.ParseShapeRecords(rest, shape);
    }
    Check(result == ShapeParsed || result == ShapeDataRanOut || result == ShapeNoTag || result == ShapeNotAShape);
    Use(shape);
    return 0;
}
