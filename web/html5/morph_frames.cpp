/*
 * Turns a morph between two shapes into ordinary shapes. AlignMorphRecords rewrites both record
 * lists in place so that paired edges are of one kind; InterpolateShape then copies the start
 * shape, walks both lists with an index each and overwrites the copy's geometry and styles.
 * Without the alignment the walk would stop at the first straight edge that faces a curve. Styles
 * are mixed in place as well, from lists down to single colour bytes, and every number ends in
 * Mix.
 */
#include "web/html5/morph_frames.h"

#include "model/shape/morph_shape.h"

#include <cstdint>
#include <vector>

namespace kvx {

namespace {

using Records = std::vector<std::unique_ptr<zelShapeRecord>>;

bool IsChange(const zelShapeRecord& record) { return record.Kind() == ShapeRecordStyleChange; }

// A straight edge as the curve that ends where it ends.
std::unique_ptr<zelShapeRecord> AsCurve(const zelShapeRecord& record)
{
    // The cast is unchecked, so the caller must have tested for a straight edge. The control point
    // takes the truncated half and the anchor the rest, which keeps the sum exact: dx 5 splits
    // into 2 and 3, dx -5 into -2 and -3.
    const auto& edge = static_cast<const zelShapeRecordEdgeStraight&>(record);
    const int32_t cx = edge.dx / 2, cy = edge.dy / 2;
    return std::make_unique<zelShapeRecordEdgeCurved>(cx, cy, edge.dx - cx, edge.dy - cy);
}

int32_t Mix(int32_t s, int32_t e, double t)
{
    // Truncating the product before the subtraction keeps 255 -> 0 and
    // 0 -> 255 at one half at 128 and 127.
    return int32_t(int64_t(s) - TruncateToInt32(t * (double(s) - double(e))));
}

// With t from 0 to 1 the mix stays between s and e, so narrowing to a byte loses nothing.
uint8_t MixByte(uint8_t s, uint8_t e, double t) { return uint8_t(Mix(s, e, t)); }

void MixColour(zelColor& colour, const zelColor& other, double t)
{
    colour.r = MixByte(colour.r, other.r, t);
    colour.g = MixByte(colour.g, other.g, t);
    colour.b = MixByte(colour.b, other.b, t);
    colour.a = MixByte(colour.a, other.a, t);
}

// An absolute position. The sum is formed in 64 bits and then narrowed, so a huge delta causes no
// signed overflow in the addition.
struct Pen {
    int32_t x = 0, y = 0;
    void Advance(int32_t dx, int32_t dy)
    {
        x = int32_t(int64_t(x) + dx);
        y = int32_t(int64_t(y) + dy);
    }
};

Pen Mix(const Pen& s, const Pen& e, double t) { return {Mix(s.x, e.x, t), Mix(s.y, e.y, t)}; }

// Mixes the fills pairwise by position, in place. Lists of different length have no sure pairing,
// so the fills then stay as they are.
void MixFillLists(std::vector<std::unique_ptr<zelFillStyle>>& fills,
                  const std::vector<std::unique_ptr<zelFillStyle>>& others, double t)
{
    if (fills.size() != others.size()) return;
    for (size_t i = 0; i < fills.size(); ++i) InterpolateFill(*fills[i], *others[i], t);
}

void MixLineLists(std::vector<std::unique_ptr<zelLineStyle>>& lines,
                  const std::vector<std::unique_ptr<zelLineStyle>>& others, double t)
{
    if (lines.size() != others.size()) return;
    for (size_t i = 0; i < lines.size(); ++i) {
        zelLineStyle& line = *lines[i];
        const zelLineStyle& other = *others[i];
        line.width = Mix(line.width, other.width, t);
        // Fills are mixed only when both lines have one; otherwise the plain colours are mixed,
        // and a fill present on one side stays unchanged.
        if (line.fill && other.fill)
            InterpolateFill(*line.fill, *other.fill, t);
        else
            MixColour(line.color, other.color, t);
    }
}

} // namespace

void AlignMorphRecords(zelMorphShape& morph)
{
    // Both lists move into locals first, because the shapes' own lists are refilled through the
    // references below while the old records are still being read.
    Records start = std::move(morph.StartShape().records);
    Records end = std::move(morph.EndShape().records);
    Records& outStart = morph.StartShape().records;
    Records& outEnd = morph.EndShape().records;
    outStart.clear();
    outEnd.clear();
    size_t i = 0, j = 0;
    while (i < start.size() && j < end.size()) {
        zelShapeRecord& s = *start[i];
        zelShapeRecord& e = *end[j];
        if (s.Kind() == e.Kind()) {
            if (IsChange(s)) {
                const auto& from = static_cast<const zelShapeRecordChange&>(s);
                auto& to = static_cast<zelShapeRecordChange&>(e);
                // The end's change takes over the start's style selection, so both sides select
                // the same styles. Its move fields are left alone, since they hold the end's own
                // position.
                to.stateNewStyles = from.stateNewStyles;
                to.stateFillStyle0 = from.stateFillStyle0;
                to.stateFillStyle1 = from.stateFillStyle1;
                to.stateLineStyle = from.stateLineStyle;
                to.fillStyle0 = from.fillStyle0;
                to.fillStyle1 = from.fillStyle1;
                to.lineStyle = from.lineStyle;
            }
            outStart.push_back(std::move(start[i++]));
            outEnd.push_back(std::move(end[j++]));
        } else if (IsChange(s)) {
            // Only the start list's first record is cloned to the other side, so that the end also
            // gets an opening style change. It is cloned before the move below hands the original
            // over.
            if (i == 0) outEnd.push_back(s.Clone());
            outStart.push_back(std::move(start[i++]));
        } else if (IsChange(e)) {
            outEnd.push_back(std::move(end[j++]));
        } else {
            // Neither record is a style change and their kinds differ, so the straight one is
            // replaced by an equal curve and the other moves over as it is.
            outStart.push_back(s.Kind() == ShapeRecordStraightEdge ? AsCurve(s) : std::move(start[i]));
            outEnd.push_back(e.Kind() == ShapeRecordStraightEdge ? AsCurve(e) : std::move(end[j]));
            ++i, ++j;
        }
    }
    for (; i < start.size(); ++i) outStart.push_back(std::move(start[i]));
    for (; j < end.size(); ++j) outEnd.push_back(std::move(end[j]));
}

std::unique_ptr<zelShape> InterpolateShape(const zelShape& start, const zelShape& end, double t)
{
    auto result = std::make_unique<zelShape>();
    start.Copy(result.get());
    Records& records = result->records;
    // The pens hold absolute positions: sp on the start shape, ep on the end shape, ip where the
    // result has got to. Deltas are taken between mixed positions, so truncation does not pile up.
    // Three edges of dx 1 against dx 0 at t 0.5 reach 1, 1 and 2, giving deltas 1, 0 and 1; mixing
    // each delta alone would give 1 every time and end at 3.
    Pen sp, ep, ip;
    size_t i = 0, j = 0;
    while (i < records.size() && j < end.records.size()) {
        zelShapeRecord& r = *records[i];
        const zelShapeRecord& e = *end.records[j];
        if (IsChange(r) && IsChange(e)) {
            auto& change = static_cast<zelShapeRecordChange&>(r);
            const auto& other = static_cast<const zelShapeRecordChange&>(e);
            // The first record sets the pen even without its move flag. The start's values must be
            // read here, before the mixed ones overwrite them in the same record.
            if (i == 0 || change.stateMoveTo) sp = {change.moveX, change.moveY};
            if (j == 0 || other.stateMoveTo) ep = {other.moveX, other.moveY};
            ip = Mix(sp, ep, t);
            change.moveX = ip.x;
            change.moveY = ip.y;
            if (change.stateNewStyles && other.stateNewStyles) {
                MixFillLists(change.newFillStyles, other.newFillStyles, t);
                MixLineLists(change.newLineStyles, other.newLineStyles, t);
            }
            ++i, ++j;
        } else if (IsChange(r)) {
            // A change on the start side alone is mixed against wherever the end's pen stands, and
            // the end's record waits for the next round. Without a move no pen changes.
            auto& change = static_cast<zelShapeRecordChange&>(r);
            if (change.stateMoveTo) {
                sp = {change.moveX, change.moveY};
                ip = Mix(sp, ep, t);
                change.moveX = ip.x;
                change.moveY = ip.y;
            }
            ++i;
        } else if (IsChange(e)) {
            const auto& other = static_cast<const zelShapeRecordChange&>(e);
            // A change on the end side alone has no record in the result to write to. It only
            // moves ep, which the next mixed position then takes into account.
            if (other.stateMoveTo) ep = {other.moveX, other.moveY};
            ++j;
        } else if (r.Kind() == ShapeRecordStraightEdge && e.Kind() == ShapeRecordStraightEdge) {
            auto& edge = static_cast<zelShapeRecordEdgeStraight&>(r);
            const auto& other = static_cast<const zelShapeRecordEdgeStraight&>(e);
            // The pens advance by the old deltas before these are overwritten with the mixed ones.
            sp.Advance(edge.dx, edge.dy);
            ep.Advance(other.dx, other.dy);
            const Pen to = Mix(sp, ep, t);
            edge.dx = to.x - ip.x;
            edge.dy = to.y - ip.y;
            ip = to;
            ++i, ++j;
        } else if (r.Kind() == ShapeRecordCurvedEdge && e.Kind() == ShapeRecordCurvedEdge) {
            auto& edge = static_cast<zelShapeRecordEdgeCurved&>(r);
            const auto& other = static_cast<const zelShapeRecordEdgeCurved&>(e);
            // The pens step twice, to the control point and on to the anchor, and both stops are
            // mixed. The new control delta counts from ip, the new anchor delta from the mixed
            // control point.
            sp.Advance(edge.controlDx, edge.controlDy);
            ep.Advance(other.controlDx, other.controlDy);
            const Pen control = Mix(sp, ep, t);
            sp.Advance(edge.anchorDx, edge.anchorDy);
            ep.Advance(other.anchorDx, other.anchorDy);
            const Pen to = Mix(sp, ep, t);
            edge.controlDx = control.x - ip.x;
            edge.controlDy = control.y - ip.y;
            edge.anchorDx = to.x - control.x;
            edge.anchorDy = to.y - control.y;
            ip = to;
            ++i, ++j;
        } else {
            break;
        }
    }
    // The shape's own style lists are mixed even when the walk above stopped early.
    InterpolateFillStyles(*result, end, t);
    InterpolateLineStyles(*result, end, t);
    return result;
}

// The result must already hold the start's styles, as they are overwritten in place; a second call
// would mix the mixed values again.
void InterpolateFillStyles(zelShape& result, const zelShape& end, double t)
{
    MixFillLists(result.fillStyles, end.fillStyles, t);
}

void InterpolateLineStyles(zelShape& result, const zelShape& end, double t)
{
    MixLineLists(result.lineStyles, end.lineStyles, t);
}

// The type of fill alone decides what is mixed. For gradients only the stop colours change, the
// stop positions do not, and stops beyond the shorter list keep their colour. Other types stay
// untouched.
void InterpolateFill(zelFillStyle& fill, const zelFillStyle& other, double t)
{
    if (fill.type == FillSolid) {
        MixColour(fill.color, other.color, t);
    } else if (IsGradientFill(fill.type) && fill.gradient && other.gradient) {
        auto& records = fill.gradient->records;
        const auto& others = other.gradient->records;
        for (size_t i = 0; i < records.size() && i < others.size(); ++i)
            MixColour(records[i]->color, others[i]->color, t);
    }
}

} // namespace kvx
