/*
 * Keeps a vector shape as three owned lists, fill styles, line styles and records, and streams,
 * clones and searches them. The stream holds each record's kind before its body, because the
 * reader has to make the right record object before it can fill it. Copies clone each style and
 * record, so the two shapes do not share them. The images of bitmap fills are plain pointers,
 * which GetUsedComponents gathers.
 */
#include "model/shape/shape.h"

#include "model/image/image.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <algorithm>

namespace kvx {

namespace {

// A record's kind and its smallest body (a straight edge).
constexpr uint64_t kMinRecordBytes = 12;

// The search also covers what the caller had already put in the list, so a list passed through
// several shapes still gets an image once. A null style is allowed because a line style may have
// no fill.
void AddBitmap(const zelFillStyle* style, std::vector<zelObj*>& components)
{
    if (!style || !IsBitmapFill(style->type) || !style->bitmap) return;
    zelObj* image = style->bitmap;
    if (std::find(components.begin(), components.end(), image) == components.end()) components.push_back(image);
}

void AddBitmaps(const std::vector<std::unique_ptr<zelFillStyle>>& fills,
                const std::vector<std::unique_ptr<zelLineStyle>>& lines, std::vector<zelObj*>& components)
{
    for (const auto& fill : fills) AddBitmap(fill.get(), components);
    for (const auto& line : lines) AddBitmap(line->fill.get(), components);
}

} // namespace

zelShape::zelShape()
{
    type = GObjShape;
}

zelShape::~zelShape() = default;

zelLineStyle* zelShape::GetLineStyle(size_t index) const
{
    return index < lineStyles.size() ? lineStyles[index].get() : nullptr;
}

// The morph flag, shape4Flags and bitmapIds stay as they are.
void zelShape::ClearRecords()
{
    fillStyles.clear();
    lineStyles.clear();
    records.clear();
}

void zelShape::WriteToBinStream(oBinStream& out) const
{
    zelObj::WriteToBinStream(out);
    WriteFillStyles(out, fillStyles);
    WriteLineStyles(out, lineStyles);
    out.WriteInt32(int32_t(records.size()));
    for (const auto& record : records) {
        out.WriteInt32(record->Kind());
        record->WriteToBinStream(out);
    }
    out.WriteBool(morphPart);
}

bool zelShape::ReadFromBinStream(iBinStream& in)
{
    if (!zelObj::ReadFromBinStream(in) || !ReadFillStyles(in, fillStyles) || !ReadLineStyles(in, lineStyles))
        return false;
    int32_t count = 0;
    in.ReadInt32(count);
    if (!in.CheckCount(count, kMinRecordBytes, "shape record")) return false;
    for (int32_t i = 0; i < count; ++i) {
        // Taken before the kind is read, so that the message points at the record's first byte.
        const uint64_t at = in.Position();
        int32_t kind = 0;
        in.ReadInt32(kind);
        // Checked before Make, so a stream that ends here is not reported as an unknown kind.
        if (in.Failed()) return false;
        std::unique_ptr<zelShapeRecord> record = zelShapeRecord::Make(kind);
        if (!record)
            return in.Fail("shape record " + std::to_string(i) + " at byte " + std::to_string(at) +
                           " has unknown kind " + std::to_string(kind));
        if (!record->ReadFromBinStream(in)) return false;
        records.push_back(std::move(record));
    }
    in.ReadBool(morphPart);
    return in.Good();
}

int zelShape::Copy(zelObj* target) const
{
    if (zelObj::Copy(target) < 0) return -1;
    auto* shape = dynamic_cast<zelShape*>(target);
    if (!shape || shape == this) return 1;
    shape->ClearRecords();
    for (const auto& style : fillStyles) shape->fillStyles.push_back(style->Clone());
    for (const auto& style : lineStyles) shape->lineStyles.push_back(style->Clone());
    for (const auto& record : records) shape->records.push_back(record->Clone());
    shape->morphPart = morphPart;
    // These two are not streamed, so a copy keeps them where a write and read would lose them.
    shape->shape4Flags = shape4Flags;
    shape->bitmapIds = bitmapIds;
    return 1;
}

std::unique_ptr<zelObj> zelShape::Clone() const
{
    auto copy = std::make_unique<zelShape>();
    Copy(copy.get());
    return copy;
}

void zelShape::GetUsedComponents(std::vector<zelObj*>& components) const
{
    AddBitmaps(fillStyles, lineStyles, components);
    for (const auto& record : records) {
        // The kind check makes the cast below valid; only style changes are searched for new
        // styles.
        if (record->Kind() != ShapeRecordStyleChange) continue;
        const auto& change = static_cast<const zelShapeRecordChange&>(*record);
        AddBitmaps(change.newFillStyles, change.newLineStyles, components);
    }
}

} // namespace kvx
