// Shape operations the authoring writers share (FLA and XFL): a shape's
// edges as absolute segments mapped through a placement matrix, rebuilt into
// records (the flat shape a shape-tween frame shows), the complete end shape
// of a morph, and deep copies of a shape's styles.
#pragma once

#include "model/geometry/points.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class zelFillStyle;
class zelLineStyle;
class zelMatrix;
class zelShape;
class zelShapeRecord;
class zelShapeRecordChange;

// The styles a walk over a shape's records has selected (1-based, 0 none).
struct ShapeStyleSelection {
    int32_t line = 0;
    int32_t fill0 = 0;
    int32_t fill1 = 0;
    // Takes the styles whose flags the style change sets.
    void Apply(const zelShapeRecordChange& change);
};

// One drawn edge in absolute twips.
struct ShapeSegment {
    bool curve = false;
    int32_t lineStyle = 0;
    int32_t fillStyle0 = 0;
    int32_t fillStyle1 = 0;
    IntPoint start;
    IntPoint control;  // curves only
    IntPoint end;

    // Same kind and the same points in the same order (styles aside).
    bool SameEdge(const ShapeSegment& other) const;
    // A straight segment that ends where it starts, a curve whose three points coincide.
    bool DrawsNothing() const;
};

// A point through the matrix, x and y taken as singles and the sums formed
// in extended precision, each truncated toward zero (clamped to int32).
IntPoint MapShapePoint(const zelMatrix& matrix, int64_t x, int64_t y);

// The first segment of the list that draws the same edge the same way; null when none does.
ShapeSegment* FindSegment(std::vector<ShapeSegment>& segments, const ShapeSegment& segment);
// Appends the records' edges as segments through the matrix; an edge drawn
// again the same way takes the later styles instead of being added twice.
void ShapeToSegments(const std::vector<std::unique_ptr<zelShapeRecord>>& records, std::vector<ShapeSegment>& segments,
                     const zelMatrix& matrix);
// Appends style changes and edges drawing the segments; the two fill sides
// come out exchanged (fill 0 of a segment is the record's fill 1).
void RebuildShapeRecords(const std::vector<ShapeSegment>& segments,
                         std::vector<std::unique_ptr<zelShapeRecord>>& records);
// The target becomes the source's styles and its records mapped through the matrix.
void FlattenShape(const zelShape& source, zelShape& target, const zelMatrix& matrix);
// The target becomes the morph's end geometry with the start shape's style selections.
void MergeMorphEndShape(zelShape& target, const zelShape& start, const zelShape& end);
// Appends deep copies of the source's fill styles, then of its line styles
// (bitmaps stay shared references).
void CloneShapeStyles(zelShape& destination, const zelShape& source);
// The same from style lists (the new styles of a style change).
void CloneStyleLists(zelShape& destination, const std::vector<std::unique_ptr<zelFillStyle>>& fills,
                     const std::vector<std::unique_ptr<zelLineStyle>>& lines);

} // namespace kvx
