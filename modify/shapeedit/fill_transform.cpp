/*
 * Computes where the drag handles of a fill or a box lie and which matrix results from dragging
 * one. For fills, FillSpaceOf gives the local rectangle, and DragFillHandle moves the fill, or
 * scales or turns it about its mapped centre, which KeepCentre then holds in place. For boxes,
 * DragBoxHandle returns a matrix of its own that turns about the box's centre or scales away from
 * the opposite corner. A drag with an unusable result gives back the old matrix for fills and a
 * default one for boxes.
 */
#include "modify/shapeedit/fill_transform.h"

#include "model/image/image.h"
#include "model/value/fill_style.h"
#include "modify/shapeedit/twip_math.h"

#include <cmath>

namespace kvx {

namespace {

constexpr double kGradientHalf = 16384;
// A scale below this would flatten the fill or the items.
constexpr double kSmallestScale = 1e-3;

double Turn(DoublePoint centre, TwipPoint2 from, TwipPoint2 to)
{
    const DoublePoint a = Sub(V(from), centre), b = Sub(V(to), centre);
    // The difference is not brought into one turn: from 170 to -170 degrees gives -340, not 20.
    // Callers use only its sine and cosine, which are the same for both.
    return std::atan2(b.y, b.x) - std::atan2(a.y, a.x);
}

bool Finite(const zelMatrix& m)
{
    return std::isfinite(m.scaleX) && std::isfinite(m.scaleY) && std::isfinite(m.skew0) && std::isfinite(m.skew1);
}

// Keeps the space's centre where it was mapped before.
void KeepCentre(zelMatrix& m, const FillSpace& space, DoublePoint centre)
{
    const double cx = (space.left + space.right) / 2, cy = (space.top + space.bottom) / 2;
    // Solves the mapping for the translation. With the centre at x = 50 mapped to 1000, no skew
    // and scaleX raised from 20 to 40, translateX becomes 1000 - 40 * 50 = -1000, so the fill
    // grows equally to both sides.
    m.translateX = RoundToTwips(centre.x - (m.scaleX * cx + m.skew1 * cy));
    m.translateY = RoundToTwips(centre.y - (m.skew0 * cx + m.scaleY * cy));
}

} // namespace

bool FillSpaceOf(const zelFillStyle& fill, FillSpace& space)
{
    if (IsGradientFill(fill.type)) {
        space = {-kGradientHalf, -kGradientHalf, kGradientHalf, kGradientHalf};
        return true;
    }
    if (IsBitmapFill(fill.type) && fill.bitmap && fill.bitmap->width > 0 && fill.bitmap->height > 0) {
        space = {0, 0, double(fill.bitmap->width), double(fill.bitmap->height)};
        return true;
    }
    return false;
}

std::array<TwipPoint2, 4> FillHandlePoints(const zelMatrix& matrix, const FillSpace& space)
{
    const double cx = (space.left + space.right) / 2, cy = (space.top + space.bottom) / 2;
    return {RoundPoint(MapXY(matrix, cx, cy)), RoundPoint(MapXY(matrix, space.right, cy)), RoundPoint(MapXY(matrix, cx, space.bottom)),
            RoundPoint(MapXY(matrix, space.right, space.bottom))};
}

zelMatrix DragFillHandle(const zelMatrix& matrix, const FillSpace& space, FillHandle handle, TwipPoint2 from,
                         TwipPoint2 to)
{
    const double cx = (space.left + space.right) / 2, cy = (space.top + space.bottom) / 2;
    const DoublePoint centre = MapXY(matrix, cx, cy);
    zelMatrix m = matrix;
    switch (handle) {
    case FillHandleCentre:
        m.translateX = TruncateToInt32(double(m.translateX) + (double(to.x) - from.x));
        m.translateY = TruncateToInt32(double(m.translateY) + (double(to.y) - from.y));
        return m;
    case FillHandleWidth:
    case FillHandleHeight: {
        const bool width = handle == FillHandleWidth;
        const DoublePoint tip = width ? MapXY(matrix, space.right, cy) : MapXY(matrix, cx, space.bottom);
        const DoublePoint axis{tip.x - centre.x, tip.y - centre.y};
        const double pressed = Dot(Sub(V(from), centre), axis);
        // Only movement along the axis from centre to handle counts: pressed 100 along it and
        // released at 150 gives 1.5. A release beyond the centre gives a negative factor, which
        // mirrors the fill. A press level with the centre divides by zero and is refused below.
        const double factor = Dot(Sub(V(to), centre), axis) / pressed;
        if (!std::isfinite(factor) || std::fabs(factor) < kSmallestScale) return matrix;
        (width ? m.scaleX : m.skew1) = float((width ? m.scaleX : m.skew1) * factor);
        (width ? m.skew0 : m.scaleY) = float((width ? m.skew0 : m.scaleY) * factor);
        break;
    }
    case FillHandleTurn: {
        const double angle = Turn(centre, from, to), c = std::cos(angle), s = std::sin(angle);
        if (!std::isfinite(angle)) return matrix;
        // The turn is applied after the old mapping. The terms are read from matrix, not m,
        // because m.scaleX is already overwritten when skew0 needs the old value.
        m.scaleX = float(c * matrix.scaleX - s * matrix.skew0);
        m.skew0 = float(s * matrix.scaleX + c * matrix.skew0);
        m.skew1 = float(c * matrix.skew1 - s * matrix.scaleY);
        m.scaleY = float(s * matrix.skew1 + c * matrix.scaleY);
        break;
    }
    default: return matrix;
    }
    if (!Finite(m)) return matrix;
    KeepCentre(m, space, centre);
    return m;
}

std::array<TwipPoint2, 5> BoxHandlePoints(const Rect& box, int32_t turnOffset)
{
    // Summed in 64 bits, since two large int32 edges could overflow.
    const int32_t middle = int32_t((int64_t(box.left) + box.right) / 2);
    return {TwipPoint2{box.left, box.top}, TwipPoint2{box.right, box.top}, TwipPoint2{box.right, box.bottom},
            TwipPoint2{box.left, box.bottom}, TwipPoint2{middle, TruncateToInt32(double(box.top) - turnOffset)}};
}

zelMatrix DragBoxHandle(const Rect& box, int32_t handle, TwipPoint2 from, TwipPoint2 to)
{
    if (handle == kTurnHandle) {
        const DoublePoint centre{(double(box.left) + box.right) / 2, (double(box.top) + box.bottom) / 2};
        const double angle = Turn(centre, from, to), c = std::cos(angle), s = std::sin(angle);
        if (!std::isfinite(angle)) return {};
        return zelMatrix(float(c), float(c), float(s), float(-s),
                         RoundToTwips(centre.x - c * centre.x + s * centre.y),
                         RoundToTwips(centre.y - s * centre.x - c * centre.y));
    }
    if (handle < 0 || handle > 3) return {};
    // Corners are numbered clockwise from the top left, so two further on is the opposite one,
    // which stays fixed. With x from 0 to 200, dragging the left edge from 0 to -100 gives -300 /
    // -200 = 1.5 and a translation of 200 - 1.5 * 200 = -100.
    const TwipPoint2 anchor = BoxHandlePoints(box, 0)[size_t((handle + 2) % 4)];
    const auto factor = [](double pressed, double released) {
        // A box with almost no extent in one direction keeps its scale there, where the quotient
        // would be huge or undefined.
        return std::fabs(pressed) < 1 ? 1.0 : released / pressed;
    };
    const double sx = factor(double(from.x) - anchor.x, double(to.x) - anchor.x);
    const double sy = factor(double(from.y) - anchor.y, double(to.y) - anchor.y);
    // The size is tested without its sign, so dragging past the anchor mirrors the items, while
    // nearly flattening them is refused.
    if (!(std::fabs(sx) >= kSmallestScale) || !(std::fabs(sy) >= kSmallestScale)) return {};
    return zelMatrix(float(sx), float(sy), 0, 0, RoundToTwips(anchor.x - sx * anchor.x),
                     RoundToTwips(anchor.y - sy * anchor.y));
}

} // namespace kvx
