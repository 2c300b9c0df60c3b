// The shape record of a page or symbol stream ("CPicShape"): vector art
// drawn on a frame (a shape symbol's layers, the frames of a shape tween,
// a generated motion guide) with its fill styles, line styles and a compact
// edge list whose count is patched in once the edges are written.
#pragma once

#include "fla/class_tag_table.h"

#include <cstdint>

namespace kvx {

class zelFillStyle;
class zelShape;

class FlaStream;

class CFLAShape : public CFLAEntry {
public:
    explicit CFLAShape(const zelShape& shape) : shape_(shape) {}
    std::string ClassName() const override { return "CPicShape"; }
    // Fails the stream (and returns 0) when the shape has more styles than a u16 counts.
    int32_t Write(CFlaClassTagTable& table) override;

private:
    const zelShape& shape_;
};

// The kind of a fill and what it needs (gradient, bitmap), after its colour.
void WriteFillDetails(FlaStream& stream, const zelFillStyle& fill);
// The edge records of the shape's records; how many were written.
uint32_t WriteShapeEdges(FlaStream& stream, const zelShape& shape);

} // namespace kvx
