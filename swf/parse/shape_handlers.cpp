// DefineShape1-4 and DefineMorphShape1-2: one record per shape with its
// bounds, and the bitmaps its fills use as dependencies. The geometry stays
// in the movie buffer.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include <utility>

namespace {

constexpr uint16_t kShapeCodes[] = {2, 22, 32, 83};  // by version - 1

} // namespace

void kvx::TagWalker::RegisterBitmapFill(CSWFTag& shape, uint16_t bitmapId)
{
    shape.referencedIds.insert(bitmapId);
    CSWFTag* bitmap = FindCharacter(bitmapId);
    if (!bitmap || bitmap == movie_.root_.get()) return;
    bitmap->placingTimelines.insert(shape.characterId);
    if (!shape.FindById(bitmapId, false)) shape.AddChild(bitmap);
}

void kvx::TagWalker::OnDefineShapeN(int version)
{
    currentCharacterId_ = GetWord();
    currentShape_ = AddRootRecord(std::make_unique<CSWFTag>(currentCharacterId_, kShapeCodes[version - 1],
                                                            pendingSequence_, header_.pendingStart,
                                                            header_.pendingLength));
    GetRect(currentShape_->bounds);
    if (version == 4) {
        kvx::TwipsRect edgeBounds;
        GetRect(edgeBounds);
        GetByte();  // stroke flags
    }
    ReadShapeStyles(version);
    ReadShape(version);
}

void kvx::TagWalker::ReadShape(int version)
{
    ResetBits();
    fillBits_ = GetBits(4);
    lineBits_ = GetBits(4);
    while (!ReadShapeRecord(version)) {
    }
}

void kvx::TagWalker::ReadUnownedShape()
{
    CSWFTag* const shape = std::exchange(currentShape_, nullptr);
    ReadShape(1);
    currentShape_ = shape;
}

void kvx::TagWalker::OnDefineMorphShapeN(int version)
{
    const uint16_t id = GetWord();
    CSWFTag& morph = *AddRootRecord(std::make_unique<CSWFTag>(
        id, version == 2 ? TagCode::DefineMorphShape2 : TagCode::DefineMorphShape, pendingSequence_, header_.pendingStart,
        header_.pendingLength));
    kvx::TwipsRect start, end;
    GetRect(start);
    GetRect(end);
    if (version == 2) {
        kvx::TwipsRect edgeBounds;
        GetRect(edgeBounds);
        GetRect(edgeBounds);
        GetByte();  // stroke flags
    }
    morph.bounds = kvx::Union(start, end);

    const uint32_t offset = GetDWord();
    const uint64_t endEdges = GetReadPosition() + offset;
    const uint32_t fillCount = ReadStyleCount();
    for (uint32_t i = 0; i < fillCount && !PastRecordEnd(); ++i) ReadMorphFillStyle(GetByte(), morph);
    const uint32_t lineCount = ReadStyleCount();
    for (uint32_t i = 0; i < lineCount && !PastRecordEnd(); ++i) {
        GetWord();  // start width
        GetWord();  // end width
        if (version == 2 && ReadLineStyle2Flags()) {
            ReadMorphFillStyle(GetByte(), morph);
        } else {
            GetColor(true);
            GetColor(true);
        }
    }

    ReadUnownedShape();  // the start edges
    // The end edges are read only where the offset says they start.
    if (GetReadPosition() == endEdges) ReadUnownedShape();
}
