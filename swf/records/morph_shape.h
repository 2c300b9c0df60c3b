// DefineMorphShape and DefineMorphShape2 bodies: styles that hold a start
// and an end value each, and the start and end edges as two SHAPEs.
#pragma once

#include "swf/records/shape_records.h"
#include "swf/records/shape_styles.h"
#include "swf/records/swf_values.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kvx {

class FBitStream;

struct MorphGradRecord {
    uint8_t startRatio = 0;
    uint32_t startColor = 0xFF000000;
    uint8_t endRatio = 0;
    uint32_t endColor = 0xFF000000;
    friend bool operator==(const MorphGradRecord&, const MorphGradRecord&) = default;
};

struct MorphGradient {
    uint8_t spreadMode = 0;  // from the count byte, as in GRADIENT
    uint8_t interpolationMode = 0;
    std::vector<MorphGradRecord> records{};  // at most 15
    int16_t startFocalPoint = 0;           // the fill type kFocalGradient only
    int16_t endFocalPoint = 0;
    friend bool operator==(const MorphGradient&, const MorphGradient&) = default;
};

// MORPHFILLSTYLE; its type sorts as a FILLSTYLE's. Colours always carry alpha.
struct MorphFillStyle {
    uint8_t type = FillType::kSolid;
    uint32_t startColor = 0xFF000000;
    uint32_t endColor = 0xFF000000;
    SWFMatrix startMatrix{};
    SWFMatrix endMatrix{};
    MorphGradient gradient{};
    uint16_t bitmapId = 0;
    friend bool operator==(const MorphFillStyle&, const MorphFillStyle&) = default;
};

// MORPHLINESTYLE, or MORPHLINESTYLE2 in DefineMorphShape2.
struct MorphLineStyle {
    uint16_t startWidth = 0;
    uint16_t endWidth = 0;
    uint32_t startColor = 0xFF000000;
    uint32_t endColor = 0xFF000000;
    StrokeStyle stroke{};                  // MORPHLINESTYLE2 only
    std::optional<MorphFillStyle> fill{};  // MORPHLINESTYLE2 only, in place of the colours
    friend bool operator==(const MorphLineStyle&, const MorphLineStyle&) = default;
};

struct DefineMorphShapeRecord {
    uint8_t version = 1;  // 1 DefineMorphShape, 2 DefineMorphShape2
    uint16_t id = 0;
    TwipsRect startBounds{};
    TwipsRect endBounds{};
    // DefineMorphShape2 only.
    TwipsRect startEdgeBounds{};
    TwipsRect endEdgeBounds{};
    bool usesNonScalingStrokes = false;
    bool usesScalingStrokes = false;
    std::vector<MorphFillStyle> fillStyles{};
    std::vector<MorphLineStyle> lineStyles{};
    Shape startEdges{};
    // Read only where the body's offset says they start, which must be right
    // behind the start edges; none otherwise. Written as an empty shape then.
    std::optional<Shape> endEdges{};
    friend bool operator==(const DefineMorphShapeRecord&, const DefineMorphShapeRecord&) = default;
};

// The type byte and what it asks for.
MorphFillStyle ReadMorphFillStyle(RecordReader& in);
MorphLineStyle ReadMorphLineStyle(RecordReader& in, int version);
// Style arrays stop at the first style that would start past the body.
DefineMorphShapeRecord ReadDefineMorphShape(RecordReader& in, int version);
// The same body after its character id (the model keeps morph shapes so).
DefineMorphShapeRecord ReadMorphShapeAfterId(RecordReader& in, int version);

void WriteMorphFillStyle(FBitStream& out, const MorphFillStyle& style);
void WriteMorphLineStyle(FBitStream& out, const MorphLineStyle& style, int version);
// The offset of the end edges is computed from what is written before them.
void WriteDefineMorphShape(FBitStream& out, const DefineMorphShapeRecord& shape);

} // namespace kvx
