/*
 * Converts shape records to a list of absolute, styled segments and back, and merges the two
 * outlines of a morph. FlattenShape runs the round trip: ShapeToSegments replays the records
 * through a matrix and folds repeated edges together, then RebuildShapeRecords writes relative
 * records with as few style changes and moves as the segment order allows. MergeMorphEndShape
 * works on the records directly and needs no segments. The style lists are cloned separately, and
 * the style numbers in the records refer to them by position.
 */
#include "exportkit/shape_geometry.h"

#include "model/shape/shape.h"
#include "model/value/matrix.h"

#include <cmath>
#include <limits>

namespace kvx {

namespace {

// Cuts towards zero, so -1.7 gives -1. The limits are tested first because converting an
// out-of-range floating value to an integer is undefined behaviour.
int32_t TruncateExtended(long double value)
{
    if (std::isnan(value)) return 0;
    if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

// An edge drawn again keeps its first place in the list and takes the later styles. Each call
// searches the list from the start, so the cost grows with the square of the edge count.
void AddOrRestyle(std::vector<ShapeSegment>& segments, const ShapeSegment& segment)
{
    if (ShapeSegment* drawn = FindSegment(segments, segment)) {
        drawn->lineStyle = segment.lineStyle;
        drawn->fillStyle0 = segment.fillStyle0;
        drawn->fillStyle1 = segment.fillStyle1;
        return;
    }
    segments.push_back(segment);
}

} // namespace

// A style whose flag is not set carries over from earlier records.
void ShapeStyleSelection::Apply(const zelShapeRecordChange& change)
{
    if (change.stateLineStyle) line = change.lineStyle;
    if (change.stateFillStyle0) fill0 = change.fillStyle0;
    if (change.stateFillStyle1) fill1 = change.fillStyle1;
}

// Direction counts: the same line drawn from end to start is another edge. Styles are left out,
// which is what lets AddOrRestyle find an edge to restyle.
bool ShapeSegment::SameEdge(const ShapeSegment& other) const
{
    return curve == other.curve && start == other.start && end == other.end && (!curve || control == other.control);
}

// A curve that returns to its start still draws when its control point lies elsewhere, so all
// three points must coincide.
bool ShapeSegment::DrawsNothing() const
{
    return curve ? start == control && control == end : start == end;
}

// The coordinates pass through float first, so whole numbers above 16777216 may be rounded. With
// scaleX 2, no skew and translateX 10, an x of 5 gives 20.
IntPoint MapShapePoint(const zelMatrix& m, int64_t x, int64_t y)
{
    const long double fx = float(x), fy = float(y);
    const long double mx = (long double)m.scaleX * fx + (long double)m.skew1 * fy + m.translateX;
    const long double my = (long double)m.skew0 * fx + (long double)m.scaleY * fy + m.translateY;
    return {TruncateExtended(mx), TruncateExtended(my)};
}

// The pointer goes into the vector and holds only until the vector next grows.
ShapeSegment* FindSegment(std::vector<ShapeSegment>& segments, const ShapeSegment& segment)
{
    for (ShapeSegment& drawn : segments)
        if (drawn.SameEdge(segment)) return &drawn;
    return nullptr;
}

void ShapeToSegments(const std::vector<std::unique_ptr<zelShapeRecord>>& records, std::vector<ShapeSegment>& segments,
                     const zelMatrix& matrix)
{
    ShapeStyleSelection styles;
    // The pen is kept unmapped and in 64 bits, so adding up 32-bit deltas does not overflow.
    // Mapping absolute positions also keeps rounding from piling up: at scale 0.5, two steps of 1
    // land on 0 and then 1, where mapping each step alone would give 0 twice.
    int64_t x = 0, y = 0;
    for (const auto& record : records) {
        ShapeSegment segment;
        switch (record->Kind()) {
        case ShapeRecordStyleChange: {
            const auto& change = static_cast<const zelShapeRecordChange&>(*record);
            styles.Apply(change);
            if (change.stateMoveTo) x = change.moveX, y = change.moveY;
            // Moves on to the next record; only edges reach the code after the switch.
            continue;
        }
        case ShapeRecordStraightEdge: {
            const auto& edge = static_cast<const zelShapeRecordEdgeStraight&>(*record);
            segment.start = MapShapePoint(matrix, x, y);
            x += edge.dx, y += edge.dy;
            break;
        }
        case ShapeRecordCurvedEdge: {
            const auto& edge = static_cast<const zelShapeRecordEdgeCurved&>(*record);
            segment.curve = true;
            segment.start = MapShapePoint(matrix, x, y);
            x += edge.controlDx, y += edge.controlDy;
            segment.control = MapShapePoint(matrix, x, y);
            x += edge.anchorDx, y += edge.anchorDy;
            break;
        }
        default: continue;
        }
        segment.end = MapShapePoint(matrix, x, y);
        segment.lineStyle = styles.line;
        segment.fillStyle0 = styles.fill0;
        segment.fillStyle1 = styles.fill1;
        AddOrRestyle(segments, segment);
    }
}

// Compares each segment with the styles and pen position left by the one before it and emits only
// the differences. A change record is made on first need, so a run of joined edges in one style
// needs none between them.
void RebuildShapeRecords(const std::vector<ShapeSegment>& segments,
                         std::vector<std::unique_ptr<zelShapeRecord>>& records)
{
    ShapeStyleSelection current;
    IntPoint pen{0, 0};
    for (const ShapeSegment& segment : segments) {
        if (segment.DrawsNothing()) continue;
        std::unique_ptr<zelShapeRecordChange> change;
        const auto pending = [&change]() -> zelShapeRecordChange& {
            if (!change) change = std::make_unique<zelShapeRecordChange>();
            return *change;
        };
        // The sides swap: what lies left of the drawn edge becomes fill 1.
        if (segment.fillStyle0 != current.fill1) {
            // Compared with fill1 because of the swap: a segment with fillStyle0 2 and fillStyle1
            // 0 is written with fill 1 as 2 and fill 0 as 0.
            pending().stateFillStyle1 = 1;
            pending().fillStyle1 = current.fill1 = segment.fillStyle0;
        }
        if (segment.fillStyle1 != current.fill0) {
            pending().stateFillStyle0 = 1;
            pending().fillStyle0 = current.fill0 = segment.fillStyle1;
        }
        if (segment.lineStyle != current.line) {
            pending().stateLineStyle = 1;
            pending().lineStyle = current.line = segment.lineStyle;
        }
        if (segment.start != pen) {
            pending().stateMoveTo = 1;
            pending().moveX = segment.start.x;
            pending().moveY = segment.start.y;
        }
        // The change has to precede its edge, as styles and moves apply to the records after them.
        if (change) records.push_back(std::move(change));
        const auto delta = [](IntPoint from, IntPoint to) {
            // Unsigned subtraction wraps, where the distance between two clamped extremes would
            // overflow a signed integer.
            return IntPoint{int32_t(uint32_t(to.x) - uint32_t(from.x)), int32_t(uint32_t(to.y) - uint32_t(from.y))};
        };
        if (segment.curve) {
            const IntPoint c = delta(segment.start, segment.control), a = delta(segment.control, segment.end);
            records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(c.x, c.y, a.x, a.y));
        } else {
            const IntPoint d = delta(segment.start, segment.end);
            records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(d.x, d.y));
        }
        pen = segment.end;
    }
}

// Source and target must be different shapes, as the style copy would otherwise append to the very
// lists it is walking.
void FlattenShape(const zelShape& source, zelShape& target, const zelMatrix& matrix)
{
    std::vector<ShapeSegment> segments;
    ShapeToSegments(source.records, segments, matrix);
    target.ClearRecords();
    CloneShapeStyles(target, source);
    RebuildShapeRecords(segments, target.records);
}

// Takes the style changes from the start shape and the moves and edges from the end shape, pairing
// edges one to one. Start records S, E1, E2 and end records M, F1, F2 give S, M, F1, F2. The
// start's style numbers then point into the end's lists, so both shapes must number their styles
// alike. The target must be neither input, because it is cleared first.
void MergeMorphEndShape(zelShape& target, const zelShape& start, const zelShape& end)
{
    target.ClearRecords();
    CloneShapeStyles(target, end);
    const auto& s = start.records;
    const auto& e = end.records;
    const auto isEdge = [](const zelShapeRecord& r) { return r.Kind() != ShapeRecordStyleChange; };
    size_t i = 0, j = 0;
    while (i < s.size() && j < e.size()) {
        if (!isEdge(*s[i])) {
            auto copy = s[i++]->Clone();
            // The start outline's position must not move the pen; moves come from the end shape.
            static_cast<zelShapeRecordChange&>(*copy).stateMoveTo = 0;
            target.records.push_back(std::move(copy));
            continue;
        }
        for (; j < e.size() && !isEdge(*e[j]); ++j) {
            auto copy = e[j]->Clone();
            auto& change = static_cast<zelShapeRecordChange&>(*copy);
            // Only the move may remain, or the end's style fields would override those just copied
            // from the start.
            change.stateNewStyles = change.stateLineStyle = change.stateFillStyle0 = change.stateFillStyle1 = 0;
            target.records.push_back(std::move(copy));
        }
        // Stops at a style change on either side, and the outer loop then handles that record
        // before pairing goes on.
        for (; i < s.size() && j < e.size() && isEdge(*s[i]) && isEdge(*e[j]); ++i, ++j)
            target.records.push_back(e[j]->Clone());
    }
    // The end shape ran out first, so there are no edges left to pair with the remaining start
    // records.
    if (i < s.size()) return;
    for (; j < e.size(); ++j) target.records.push_back(e[j]->Clone());
}

void CloneShapeStyles(zelShape& destination, const zelShape& source)
{
    CloneStyleLists(destination, source.fillStyles, source.lineStyles);
}

// Appends behind what the destination already holds, so style numbers in copied records match only
// when its lists were empty before.
void CloneStyleLists(zelShape& destination, const std::vector<std::unique_ptr<zelFillStyle>>& fills,
                     const std::vector<std::unique_ptr<zelLineStyle>>& lines)
{
    for (const auto& fill : fills) destination.fillStyles.push_back(fill->Clone());
    for (const auto& line : lines) destination.lineStyles.push_back(line->Clone());
}

} // namespace kvx
