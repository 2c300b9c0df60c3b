// DefineShape1-4 and DefineMorphShape1-2: one record per shape with its
// bounds, and the bitmaps its fills use as dependencies. The typed shape is
// read whole; the record keeps none of its geometry.
#include "swf/parse/tag_walker.h"
#include "swf/records/define_shape.h"
#include "swf/records/morph_shape.h"
#include "swf/records/tag_code.h"

#include <optional>
#include <variant>

namespace kvx {

namespace {

constexpr uint16_t kShapeCodes[] = {TagCode::DefineShape, TagCode::DefineShape2, TagCode::DefineShape3,
                                    TagCode::DefineShape4};  // by version - 1

// The bitmap a fill uses, id 0 too (ffmpeg's movies define their
// pictures under it); none for other fills.
template <typename Fill>
std::optional<uint16_t> BitmapOf(const Fill& fill)
{
    if (!kvx::IsBitmapFill(fill.type)) return std::nullopt;
    return fill.bitmapId;
}

// The fill styles of the arrays and of their line styles, in stored order.
template <typename FillStyles, typename LineStyles, typename Visit>
void ForEachFill(const FillStyles& fills, const LineStyles& lines, Visit visit)
{
    for (const auto& fill : fills) visit(fill);
    for (const auto& line : lines)
        if (line.fill) visit(*line.fill);
}

} // namespace

void TagWalker::RegisterBitmapFill(CSWFTag& shape, uint16_t bitmapId)
{
    shape.referencedIds.insert(bitmapId);
    CSWFTag* bitmap = FindCharacter(bitmapId);
    if (!bitmap || bitmap == movie_.root_.get()) return;
    bitmap->placingTimelines.insert(shape.characterId);
    if (!shape.FindById(bitmapId, false)) shape.AddChild(bitmap);
}

void TagWalker::RegisterBitmapFills(CSWFTag& shape, const ShapeStyles& styles)
{
    ForEachFill(styles.fillStyles, styles.lineStyles, [&](const FillStyle& fill) {
        if (const auto bitmapId = BitmapOf(fill)) RegisterBitmapFill(shape, *bitmapId);
    });
}

void TagWalker::OnDefineShapeN(int version)
{
    const DefineShapeRecord shape = ReadDefineShape(Bytes(), version);
    currentCharacterId_ = shape.id;
    CSWFTag& record = *AddRootRecord(std::make_unique<CSWFTag>(shape.id, kShapeCodes[version - 1], pendingSequence_,
                                                               header_.pendingStart, header_.pendingLength));
    record.bounds = shape.bounds;
    // New styles in the records bring their bitmaps too.
    RegisterBitmapFills(record, shape.shape.styles);
    for (const ShapeRecord& edge : shape.shape.shape.records) {
        const auto* change = std::get_if<StyleChangeRecord>(&edge);
        if (change && change->newStyles) RegisterBitmapFills(record, *change->newStyles);
    }
}

// The edges are SHAPEs of their own: their fills, which they are not meant to
// have, make no dependencies.
void TagWalker::OnDefineMorphShapeN(int version)
{
    const DefineMorphShapeRecord shape = ReadDefineMorphShape(Bytes(), version);
    CSWFTag& morph = *AddRootRecord(std::make_unique<CSWFTag>(
        shape.id, version == 2 ? TagCode::DefineMorphShape2 : TagCode::DefineMorphShape, pendingSequence_,
        header_.pendingStart, header_.pendingLength));
    morph.bounds = Union(shape.startBounds, shape.endBounds);
    ForEachFill(shape.fillStyles, shape.lineStyles, [&](const MorphFillStyle& fill) {
        if (const auto bitmapId = BitmapOf(fill)) RegisterBitmapFill(morph, *bitmapId);
    });
}

} // namespace kvx
