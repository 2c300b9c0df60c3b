/*
 * Turns path segments into closed stroke outlines made of winding edges. BeginPath sets width,
 * colour and shape, AddLine or AddSegment widen a segment through ThickSegment, and EndPath closes
 * the outline. The left side is emitted backwards and the right side forwards, with joins and caps
 * linking them in the same sense, so the edges form closed loops. They pass through EdgePiece,
 * which splits curves where needed and puts the results on the list that Clear empties. BeginPath
 * drops a path in progress without its caps, so EndPath belongs before it.
 */
#include "model/render/stroker.h"

#include "model/render/raster_tables.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvx {

namespace {

// Points far outside any target are held here, so that no product overflows.
constexpr int64_t kFar = int64_t(1) << 24;
// Pieces taller than this many sub-rows are halved for the rasteriser's curve stepping.
constexpr int64_t kTallestPiece = 256;
constexpr int kEdgeDepth = 16;
constexpr int kCurveDepth = 5;

StrokePoint Bounded(const StrokePoint& p)
{
    return {std::clamp(p.x, -kFar, kFar), std::clamp(p.y, -kFar, kFar)};
}

StrokePoint Middle(const StrokePoint& a, const StrokePoint& b)
{
    return {(a.x + b.x) >> 1, (a.y + b.y) >> 1};
}

StrokePoint operator+(const StrokePoint& a, const StrokePoint& b)
{
    return {a.x + b.x, a.y + b.y};
}

StrokePoint operator-(const StrokePoint& a, const StrokePoint& b)
{
    return {a.x - b.x, a.y - b.y};
}

StrokePoint Scaled(const StrokePoint& v, int64_t k)
{
    return {(v.x * k) >> 16, (v.y * k) >> 16};
}

// The normal (dy, -dx) of the vector from a to b.
StrokePoint Normal(const StrokePoint& a, const StrokePoint& b)
{
    return {b.y - a.y, a.x - b.x};
}

int16_t Coordinate(int64_t v)
{
    return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// Lines 1 and 3 pixels wide lie on pixel centres, 2 pixels wide on pixel edges.
int64_t Snapped(int64_t v, int32_t width)
{
    // Width 8 takes the nearest multiple of 4, other widths the middle of the pixel: 5 goes to 4
    // and 6 to 8 in the first case, and both go to 6 in the second.
    return width == 8 ? (v + 2) & ~int64_t(3) : (v & ~int64_t(3)) + 2;
}

} // namespace

Stroker::Stroker(RasterMemory& memory) : pool_(memory, 256)
{
    SharedRasterTables();
}

int32_t Stroker::StrokeWidth(const FixedMatrix& m, int32_t w)
{
    if (w <= 0) return 0;
    constexpr int64_t kLimit = int64_t(1) << 44;
    const __int128 W = __int128(w) << 16;
    // The diagonal (w, w) goes through the matrix without its translation, in 128 bits because the
    // product can exceed 64. The limit of 2^44 leaves VectorLength room for its shift by 16. A
    // width of 12 under a plain scale of 2 gives (24, 24), length about 33.9, and 24 again after
    // the factor.
    const int64_t vx = int64_t(std::clamp<__int128>(((__int128(m.a) + m.c) * W) >> 16, -kLimit, kLimit));
    const int64_t vy = int64_t(std::clamp<__int128>(((__int128(m.b) + m.d) * W) >> 16, -kLimit, kLimit));
    // 0xB505 is 1/sqrt(2) in 16.16: the diagonal's length back to a width.
    const int64_t width = ((VectorLength(vx, vy) * 0xB505 >> 16) + 0x8000) >> 16;
    return int32_t(std::clamp<int64_t>(width, 1, INT32_MAX));
}

void Stroker::BeginPath(int32_t width, ColorRecord* colour, const StrokeShape& shape)
{
    width_ = std::clamp(width, 4, kMaxWidth);
    shape_ = shape;
    colour_ = colour;
    started_ = false;
    hasLastPoint_ = false;
}

void Stroker::AddLine(const StrokePoint& a, const StrokePoint& b)
{
    AddSegment({a, Middle(a, b), b, true});
}

void Stroker::AddSegment(const StrokeSegment& s)
{
    const StrokePoint start = Bounded(s.start), control = Bounded(s.control), end = Bounded(s.end);
    if (start == control && control == end) return;
    Quad q{start, control, end};
    // Only lines of 1, 2 or 3 pixels that run exactly upright or level and are longer than 3
    // pixels are moved, with both ends set to the same value so they stay straight.
    if (quarterPixels_ && s.straight && (width_ == 4 || width_ == 8 || width_ == 12)) {
        if (q.p0.x == q.p1.x && std::abs(q.p1.y - q.p0.y) > 12) {
            q.p0.x = q.p1.x = Snapped(q.p0.x, width_);
        } else if (q.p0.y == q.p1.y && std::abs(q.p1.x - q.p0.x) > 12) {
            q.p0.y = q.p1.y = Snapped(q.p0.y, width_);
        }
    }
    // The control is recomputed, since snapping may have moved the ends away from it.
    if (s.straight) q.c = Middle(q.p0, q.p1);
    // firstStart_ and lastPoint_ keep the points before snapping, so EndPath recognises a closed
    // path even when its first and last lines were snapped differently. ThickSegment sets
    // started_, so this has to come first.
    if (!started_) firstStart_ = start;
    ThickSegment(q, s.straight, 0);
    lastPoint_ = end;
    hasLastPoint_ = true;
}

void Stroker::ThickSegment(const Quad& q, bool straight, int depth)
{
    if (!straight && depth < kCurveDepth) {
        // HalfExtent is half the larger distance, so a bulge of 7 means a control at least 14
        // quarter pixels from the chord's middle on one axis. Sharp curves are halved, at most 5
        // levels deep, because a single offset curve per side follows them badly.
        const int64_t bulge = HalfExtent(q.c, Middle(q.p0, q.p1));
        if (bulge >= 7 && HalfExtent(q.p0, q.p1) < 2 * bulge) {
            Quad a, b;
            SplitMiddle(q, a, b);
            ThickSegment(a, false, depth + 1);
            ThickSegment(b, false, depth + 1);
            return;
        }
    }
    const int64_t half = width_ / 2;
    StrokePoint n0 = Normal(q.p0, q.c);
    // A control lying on the end gives no direction there; the chord takes its place.
    if (n0 == StrokePoint{}) n0 = Normal(q.p0, q.p1);
    n0 = WithLength(n0, half);
    StrokePoint n1 = n0;
    if (!straight) {
        n1 = Normal(q.c, q.p1);
        if (n1 == StrokePoint{}) n1 = Normal(q.p0, q.p1);
        n1 = WithLength(n1, width_ - half);
    }
    const Ends start{q.p0 + n0, q.p0, q.p0 - n0};
    const Ends end{q.p1 + n1, q.p1, q.p1 - n1};
    if (straight) {
        EdgePiece({end.left, Middle(end.left, start.left), start.left}, true);
        EdgePiece({start.right, Middle(start.right, end.right), end.right}, true);
    } else {
        // The offset curve's control: from the end beside the longer control
        // leg, that leg scaled as the offset chord is to the curve's chord.
        const int64_t chord = VectorLength(q.p1.x - q.p0.x, q.p1.y - q.p0.y);
        const bool fromStart = QuickDistance(q.c, q.p0) >= QuickDistance(q.c, q.p1);
        auto control = [&](const StrokePoint& from0, const StrokePoint& from1) {
            const StrokePoint offsetChord = from1 - from0;
            // k is 16.16; where the ends meet and the chord is 0, the leg keeps its own length.
            const int64_t k = chord ? (VectorLength(offsetChord.x, offsetChord.y) << 16) / chord : 0x10000;
            return fromStart ? from0 + Scaled(q.c - q.p0, k) : from1 + Scaled(q.c - q.p1, k);
        };
        EdgePiece({end.left, control(start.left, end.left), start.left}, false);
        EdgePiece({start.right, control(start.right, end.right), end.right}, false);
    }
    auto direction = [](const StrokePoint& from, const StrokePoint& to, const StrokePoint& otherwise) {
        return from == to ? otherwise : to - from;
    };
    if (!started_) {
        first_ = start;
        firstTangent_ = direction(q.p0, q.c, q.p1 - q.p0);
        started_ = true;
    } else {
        Join(start.left, previous_.left, previous_.centre);
        Join(previous_.right, start.right, previous_.centre);
    }
    previous_ = end;
    lastTangent_ = direction(q.c, q.p1, q.p1 - q.p0);
}

void Stroker::EndPath()
{
    if (started_) {
        // A path that returns to its first point gets joins in place of caps and becomes two
        // loops, one for each side.
        if (hasLastPoint_ && lastPoint_ == firstStart_) {
            Join(first_.left, previous_.left, previous_.centre);
            Join(previous_.right, first_.right, previous_.centre);
        } else {
            // The start cap faces against the first tangent, hence the negation, and runs left to
            // right, while the end cap runs right to left.
            Cap(shape_.startCap, first_.left, first_.right, first_.centre, StrokePoint{} - firstTangent_);
            Cap(shape_.endCap, previous_.right, previous_.left, previous_.centre, lastTangent_);
        }
    }
    started_ = false;
    hasLastPoint_ = false;
}

void Stroker::Join(const StrokePoint& from, const StrokePoint& to, const StrokePoint& centre)
{
    if (shape_.join == StrokeJoin::Round) {
        Arc(from, to, centre);
        return;
    }
    int64_t a1 = Angle(from.x - centre.x, from.y - centre.y);
    const int64_t a2 = Angle(to.x - centre.x, to.y - centre.y);
    while (a1 < a2) a1 += 360 * kDegree;
    // The sweep runs from 0 to under 360 degrees. Subtracting 0x10001 as unsigned makes smaller
    // sweeps wrap to huge values, so a single comparison accepts those above 1 and up to 180
    // degrees.
    const int64_t sweep = a1 - a2;
    // The inner side of a turn, and turns of a degree or less, need no corner.
    const bool outer = uint64_t(sweep - 0x10001) <= 0xB2FFFF;
    if (outer && shape_.join == StrokeJoin::Miter) {
        // The corner's tip lies on the bisector at (width / 2) / cos(turn / 2).
        // The limit counts in whole widths: a player keeps a miter that
        // reaches limit x width from the corner.
        const double turn = double(sweep) / kDegree * 3.14159265358979 / 180;
        const double c = std::cos(turn / 2);
        const double bx = double(from.x - centre.x) + double(to.x - centre.x);
        const double by = double(from.y - centre.y) + double(to.y - centre.y);
        const double length = std::hypot(bx, by);
        // The sum of the two offsets points along the bisector. At a turn of 90 degrees 1 / c is
        // 1.41, which even a limit of 1 allows; that limit ends at 120 degrees, where 1 / c
        // reaches 2. A half turn has no tip and falls through to the bevel.
        if (c > 0 && 1 / c <= 2 * shape_.miterLimit && length > 0) {
            const double reach = (width_ / 2.0) / c / length;
            const StrokePoint tip{centre.x + std::llround(bx * reach), centre.y + std::llround(by * reach)};
            EdgePiece({from, Middle(from, tip), tip}, true);
            EdgePiece({tip, Middle(tip, to), to}, true);
            return;
        }
    }
    EdgePiece({from, Middle(from, to), to}, true);
}

void Stroker::Cap(StrokeCap cap, const StrokePoint& from, const StrokePoint& to, const StrokePoint& centre,
                  const StrokePoint& outward)
{
    if (cap == StrokeCap::Round) {
        Arc(from, to, centre);
        return;
    }
    if (cap == StrokeCap::Square && outward != StrokePoint{}) {
        const StrokePoint out = WithLength(outward, width_ / 2);
        const StrokePoint a = from + out, b = to + out;
        EdgePiece({from, Middle(from, a), a}, true);
        EdgePiece({a, Middle(a, b), b}, true);
        EdgePiece({b, Middle(b, to), to}, true);
        return;
    }
    EdgePiece({from, Middle(from, to), to}, true);
}

void Stroker::Arc(const StrokePoint& from, const StrokePoint& to, const StrokePoint& centre)
{
    if (HalfExtent(from, to) <= 3) {
        EdgePiece({from, Middle(from, to), to}, true);
        return;
    }
    int64_t a1 = Angle(from.x - centre.x, from.y - centre.y);
    const int64_t a2 = Angle(to.x - centre.x, to.y - centre.y);
    while (a1 < a2) a1 += 360 * kDegree;
    const int64_t sweep = a1 - a2;
    // Turns of 1 degree or less, and the inner side of a turn (over 180), are straight.
    if (uint64_t(sweep - 0x10001) > 0xB2FFFF) {
        EdgePiece({from, Middle(from, to), to}, true);
        return;
    }
    // Adding 44 before dividing rounds up in whole degrees, keeping each piece under 46 degrees: a
    // sweep of 90 makes 2 pieces, 180 makes 4.
    const int64_t n = std::max<int64_t>(1, (sweep + 44 * kDegree) / (45 * kDegree));
    const int64_t step = sweep / n;
    // Quadratic arcs: controls on the bisectors at (width / 2) / cos(step / 2).
    const int64_t cos16 = Cosine(step / 2) >> 15;
    const int64_t radius = cos16 ? (int64_t(width_ / 2) << 32) / cos16 : 0;
    auto controlAt = [&](int64_t k) {
        const int64_t theta = a1 - step / 2 - k * step;
        return StrokePoint{centre.x + ((((radius * Cosine(theta)) >> 31) + 0x8000) >> 16),
                           centre.y + ((((radius * Sine(theta)) >> 31) + 0x8000) >> 16)};
    };
    StrokePoint at = from;
    StrokePoint control = controlAt(0);
    for (int64_t k = 0; k < n; ++k) {
        const StrokePoint next = k + 1 < n ? controlAt(k + 1) : StrokePoint{};
        // Neighbouring controls lie on tangents of the circle, and their middle is where the
        // shared tangent touches it, so pieces meet without a kink. The last piece stops on the
        // given end itself, since a rounded point could leave the outline open.
        const StrokePoint stop = k + 1 < n ? Middle(control, next) : to;
        EdgePiece({at, control, stop}, false);
        at = stop;
        control = next;
    }
}

void Stroker::AddEdge(const StrokePoint& p0, const StrokePoint& control, const StrokePoint& p1, bool straight)
{
    EdgePiece({Bounded(p0), Bounded(control), Bounded(p1)}, straight);
}

void Stroker::EdgePiece(Quad q, bool straight)
{
    // Bounds the recursion; a piece nested deeper than this is dropped.
    if (splitDepth_ > kEdgeDepth) return;
    // A piece wholly above or below the 16-bit rows would end on one row: no need to split it.
    const int64_t hullTop = std::min({q.p0.y, q.c.y, q.p1.y}), hullBottom = std::max({q.p0.y, q.c.y, q.p1.y});
    if (hullBottom < INT16_MIN || hullTop > INT16_MAX) return;
    if (!straight) {
        const int64_t low = std::min(q.p0.y, q.p1.y), high = std::max(q.p0.y, q.p1.y);
        const int64_t beyond = q.c.y < low ? low - q.c.y : q.c.y > high ? q.c.y - high : 0;
        Quad a, b;
        bool split = false;
        if (beyond >= 3) {
            // Split where the curve turns back in y, so each part runs one way.
            const int64_t divisor = q.p0.y - 2 * q.c.y + q.p1.y;
            // This is where the curve's slope in y is 0. Rows 0, 10, 0 give a divisor of -20 and t
            // = 0.5; a control only 1 or 2 rows beyond the ends is pulled back to them instead.
            SplitAt(q, divisor ? ((q.p0.y - q.c.y) << 16) / divisor : 0, a, b);
            split = true;
        } else {
            if (beyond > 0) q.c.y = q.c.y < low ? low : high;
            if (high - low > kTallestPiece) {
                SplitMiddle(q, a, b);
                split = true;
            }
        }
        if (split) {
            ++splitDepth_;
            EdgePiece(a, false);
            EdgePiece(b, false);
            --splitDepth_;
            return;
        }
    }
    // Pieces beyond the 16-bit range lie on its edge; there they may have no height left.
    if (Coordinate(q.p0.y) == Coordinate(q.p1.y)) return;
    int8_t direction = 1;
    // Edges run from top to bottom, and the original sense is kept in direction for the winding
    // count.
    if (q.p0.y > q.p1.y) {
        std::swap(q.p0, q.p1);
        direction = -1;
    }
    RasterEdge* e = pool_.Get();
    if (!e) return;  // without memory the piece is not drawn
    e->x0 = Coordinate(q.p0.x);
    e->y0 = Coordinate(q.p0.y);
    e->cx = Coordinate(q.c.x);
    e->cy = Coordinate(q.c.y);
    e->x1 = Coordinate(q.p1.x);
    e->y1 = Coordinate(q.p1.y);
    e->straight = straight || QuickDistance(q.c, Middle(q.p0, q.p1)) < 2;
    e->rule = EdgeRule::Winding;
    e->direction = direction;
    e->fill0 = colour_;
    e->next = edges_;
    edges_ = e;
    ++edgeCount_;
}

void Stroker::Clear()
{
    // The edges come from the pool, so pointers to them are void from here on. A path in progress
    // is not ended.
    pool_.Clear();
    edges_ = nullptr;
    edgeCount_ = 0;
}

} // namespace kvx
