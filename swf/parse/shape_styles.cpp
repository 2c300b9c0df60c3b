// The style arrays and shape records of shapes, morph shapes and glyphs.
// Nothing of the geometry is kept: the readers only pass over it, and note
// the bitmaps that fills use. Arrays and records that run past the record
// end stop at the first one that starts there.
#include "swf/parse/tag_walker.h"

namespace {

constexpr uint8_t kGradientBit = 0x10;
constexpr uint8_t kFocalGradient = 0x13;
constexpr uint8_t kBitmapBits = 0x43;  // any of them, without the gradient bit
constexpr uint8_t kExtendedCount = 0xFF;

// LINESTYLE2 flags of its first byte.
constexpr uint8_t kHasFill = 0x08;
constexpr uint8_t kMiterJoin = 0x20;

// SHAPERECORD style-change flags.
constexpr uint32_t kMoveTo = 0x01;
constexpr uint32_t kFillStyle0 = 0x02;
constexpr uint32_t kFillStyle1 = 0x04;
constexpr uint32_t kLineStyle = 0x08;
constexpr uint32_t kNewStyles = 0x10;

} // namespace

uint32_t kvx::TagWalker::ReadStyleCount()
{
    const uint32_t count = GetByte();
    return count == kExtendedCount ? GetWord() : count;
}

void kvx::TagWalker::ReadShapeStyles(int version)
{
    const uint32_t fillCount = ReadStyleCount();
    for (uint32_t i = 0; i < fillCount; ++i) {
        if (PastRecordEnd()) return;
        ReadFillStyle(GetByte(), version);
    }
    const uint32_t lineCount = ReadStyleCount();
    for (uint32_t i = 0; i < lineCount; ++i) {
        if (PastRecordEnd()) return;
        GetWord();  // width
        if (version < 4) {
            GetColor(version >= 3);
            continue;
        }
        if (ReadLineStyle2Flags())
            ReadFillStyle(GetByte(), version);
        else
            GetColor(true);
    }
}

void kvx::TagWalker::ReadFillStyle(uint8_t fillType, int version)
{
    const bool withAlpha = version >= 3;
    SWFMatrix matrix;
    if (fillType & kGradientBit) {
        GetMatrix(matrix);
        const unsigned count = GetByte() & 0x0F;
        for (unsigned i = 0; i < count && !PastRecordEnd(); ++i) {
            GetByte();  // ratio
            GetColor(withAlpha);
        }
        if (fillType == kFocalGradient) GetWord();
    } else if ((fillType & kBitmapBits) == 0) {
        GetColor(withAlpha);
    } else {
        const uint16_t bitmapId = GetWord();
        GetMatrix(matrix);
        if (bitmapId != 0 && currentShape_) RegisterBitmapFill(*currentShape_, bitmapId);
    }
}

void kvx::TagWalker::ReadMorphFillStyle(uint8_t fillType, CSWFTag& morph)
{
    SWFMatrix matrix;
    if (fillType & kGradientBit) {
        GetMatrix(matrix);
        GetMatrix(matrix);
        const unsigned count = GetByte() & 0x0F;
        for (unsigned i = 0; i < count && !PastRecordEnd(); ++i) {
            GetByte();
            GetColor(true);
            GetByte();
            GetColor(true);
        }
        if (fillType == kFocalGradient) {
            GetWord();
            GetWord();
        }
    } else if ((fillType & kBitmapBits) == 0) {
        GetColor(true);
        GetColor(true);
    } else {
        const uint16_t bitmapId = GetWord();
        GetMatrix(matrix);
        GetMatrix(matrix);
        if (bitmapId != 0) RegisterBitmapFill(morph, bitmapId);
    }
}

bool kvx::TagWalker::ReadLineStyle2Flags()
{
    const uint8_t flags = GetByte();
    GetByte();  // cap style and the scaling flags
    if (flags & kMiterJoin) GetWord();
    return (flags & kHasFill) != 0;
}

bool kvx::TagWalker::ReadShapeRecord(int version)
{
    if (PastRecordEnd()) return true;
    if (GetBits(1)) {  // an edge
        const bool straight = GetBits(1);
        const unsigned bits = GetBits(4) + 2;
        if (!straight) {
            for (int delta = 0; delta < 4; ++delta) GetSBits(bits);
        } else if (GetBits(1)) {  // a general line
            GetSBits(bits);
            GetSBits(bits);
        } else {
            GetBits(1);  // vertical or horizontal
            GetSBits(bits);
        }
        return false;
    }
    const uint32_t flags = GetBits(5);
    if (flags == 0) return true;  // the end record
    if (flags & kMoveTo) {
        const unsigned bits = GetBits(5);
        GetSBits(bits);
        GetSBits(bits);
    }
    if (flags & kFillStyle0) GetBits(fillBits_);
    if (flags & kFillStyle1) GetBits(fillBits_);
    if (flags & kLineStyle) GetBits(lineBits_);
    if (flags & kNewStyles) {
        ReadShapeStyles(version);
        fillBits_ = GetBits(4);
        lineBits_ = GetBits(4);
    }
    return false;
}
