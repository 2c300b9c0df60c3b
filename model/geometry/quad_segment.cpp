#include "model/geometry/quad_segment.h"

#include "model/value/matrix.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

constexpr double kQuadNearZero = 1e-6;
constexpr int kSecantSteps = 200;
// Each halving quarters the control point's distance from the chord, so 17
// halvings bring any segment with int32 coordinates within one unit.
constexpr int kFlattenDepth = 18;

double Cubic(double a, double b, double c, double d, double t)
{
    return ((a * t + b) * t + c) * t + d;
}

// One root between two points whose values differ in sign.
double Secant(double a, double b, double c, double d, double x0, double x1)
{
    for (int step = 0; step < kSecantSteps && std::fabs(x1 - x0) > kQuadNearZero; ++step) {
        const double f0 = Cubic(a, b, c, d, x0);
        const double f1 = Cubic(a, b, c, d, x1);
        if (f1 == f0) break;  // a flat secant has no next estimate
        const double next = x1 - f1 * (x1 - x0) / (f1 - f0);
        x0 = x1;
        x1 = next;
    }
    return x1;
}

void Append(CPointArray& points, DoublePoint p0, DoublePoint p1)
{
    if (points.Count() == 0) points.Add(ToInt(p0));
    points.Add(ToInt(p1));
}

bool IsFlat(DoublePoint p0, DoublePoint c, DoublePoint p1)
{
    const double k = (p1.y - p0.y) * (c.x - p0.x) + (p0.x - p1.x) * (c.y - p0.y);
    const double chord = (p0.x - p1.x) * (p0.x - p1.x) + (p1.y - p0.y) * (p1.y - p0.y);
    return k * k < chord || std::fabs(k * k - chord) < 0.0001;
}

DoublePoint Mid(DoublePoint a, DoublePoint b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

void Flatten(DoublePoint p0, DoublePoint c, DoublePoint p1, CPointArray& points, int depth)
{
    // The second half continues in the loop, as deep as the halving that made it.
    while (depth < kFlattenDepth && !IsFlat(p0, c, p1)) {
        const DoublePoint m = {(p0.x + 2 * c.x + p1.x) / 4, (p0.y + 2 * c.y + p1.y) / 4};
        Flatten(p0, Mid(p0, c), m, points, depth + 1);
        c = Mid(c, p1);
        p0 = m;
        ++depth;
    }
    Append(points, p0, p1);
}

// The extent along one coordinate with start a, control m and end b.
void Extent(int32_t a, int32_t m, int32_t b, int32_t& min, int32_t& max)
{
    min = std::min(a, b);
    max = std::max(a, b);
    const int64_t c = 2 * (int64_t{m} - a);
    const int64_t e = int64_t{b} - a - c;
    if (e == 0) return;
    const double t = -0.5 * double(c) / double(e);
    if (t < 0 || t > 1) return;
    // Between a and m (or m and b), so it fits in an int32.
    const int32_t extremum = TruncateToInt32(a + std::ceil(double(c) * t / 2));
    (e < 0 ? max : min) = extremum;
}

// The direction of a step as an angle: acos of its x share, negative when the step goes up.
double StepAngle(DoublePoint from, DoublePoint to)
{
    const double dx = from.x - to.x;
    const double dy = from.y - to.y;
    // A step too short to square divides by 0: its cosine is kept in acos's
    // domain. A step of no length stays no number.
    const double angle = std::acos(std::clamp(dx / std::sqrt(dx * dx + dy * dy), -1.0, 1.0));
    return dy < 0 ? -angle : angle;
}

} // namespace

double Distance(IntPoint a, IntPoint b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

IntPoint ToInt(DoublePoint p)
{
    return {TruncateToInt32(p.x), TruncateToInt32(p.y)};
}

QuadraticRoots SolveQuadratic(double a, double b, double c)
{
    QuadraticRoots result;
    if (std::fabs(a) < kQuadNearZero) {
        if (std::fabs(b) >= kQuadNearZero) result.roots[result.count++] = -c / b;
        return result;
    }
    const double discriminant = b * b - 4 * a * c;
    if (!(discriminant >= 0)) return result;
    const double s = std::sqrt(discriminant);
    if (std::fabs(s) < kQuadNearZero) {
        result.roots[result.count++] = -b / (2 * a);
        return result;
    }
    result.roots[result.count++] = (s - b) / (2 * a);
    result.roots[result.count++] = (-b - s) / (2 * a);
    return result;
}

CubicRoots CubicRootsIn(double a, double b, double c, double d, double lo, double hi)
{
    double cuts[4] = {lo};
    int cutCount = 1;
    const QuadraticRoots turns = SolveQuadratic(3 * a, 2 * b, c);
    for (int i = 0; i < turns.count; ++i) {
        const double t = turns.roots[i];
        if (std::fabs(6 * a * t + 2 * b) > kQuadNearZero && t > lo && t < hi) cuts[cutCount++] = t;
    }
    std::sort(cuts + 1, cuts + cutCount);
    cuts[cutCount++] = hi;

    CubicRoots result;
    for (int i = 0; i + 1 < cutCount; ++i) {
        if (!(Cubic(a, b, c, d, cuts[i]) * Cubic(a, b, c, d, cuts[i + 1]) < 0)) continue;
        const double root = Secant(a, b, c, d, cuts[i], cuts[i + 1]);
        // The secant may leave its piece on a badly shaped cubic.
        if (root >= lo && root <= hi) result.roots[result.count++] = root;
    }
    return result;
}

DoublePoint QuadPointAt(DoublePoint p0, DoublePoint control, DoublePoint p1, double t)
{
    const double s = 1 - t;
    return {s * s * p0.x + 2 * t * s * control.x + t * t * p1.x, s * s * p0.y + 2 * t * s * control.y + t * t * p1.y};
}

QuadNearest NearestOnQuad(DoublePoint p0, DoublePoint control, DoublePoint p1, DoublePoint point)
{
    // B(t) = P0 + A t + Q t^2, and D = P0 - P.
    const DoublePoint A = {2 * (control.x - p0.x), 2 * (control.y - p0.y)};
    const DoublePoint Q = {p1.x - 2 * control.x + p0.x, p1.y - 2 * control.y + p0.y};
    const DoublePoint D = {p0.x - point.x, p0.y - point.y};
    const auto dot = [](DoublePoint u, DoublePoint v) { return u.x * v.x + u.y * v.y; };
    const auto squaredDistanceAt = [&](double t) {
        const DoublePoint b = {D.x + A.x * t + Q.x * t * t, D.y + A.y * t + Q.y * t * t};
        return dot(b, b);
    };

    QuadNearest best{dot(D, D), 0};
    const double atEnd = squaredDistanceAt(1);
    if (atEnd < best.distance) best = {atEnd, 1};
    const double qq = dot(Q, Q), aq = dot(A, Q), dq = dot(D, Q), aa = dot(A, A);
    // Half the derivative of the squared distance; a minimum where its own derivative is positive.
    const CubicRoots roots = CubicRootsIn(2 * qq, 3 * aq, 2 * dq + aa, dot(D, A), 0, 1);
    for (int i = 0; i < roots.count; ++i) {
        const double t = roots.roots[i];
        if (!(6 * qq * t * t + 6 * aq * t + 2 * dq + aa > 0)) continue;
        const double squared = squaredDistanceAt(t);
        if (squared < best.distance) best = {squared, t};
    }
    best.distance = std::sqrt(best.distance);
    return best;
}

void FlattenQuadSegment(const QuadSegment& s, CPointArray& points)
{
    FlattenQuadSegment({double(s[0]), double(s[1])}, {double(s[2]), double(s[3])}, {double(s[4]), double(s[5])},
                       points);
}

void FlattenQuadSegment(DoublePoint p0, DoublePoint control, DoublePoint p1, CPointArray& points)
{
    // A segment with a coordinate that is no number is never flat: its chord stands for it.
    const bool finite = std::isfinite(p0.x) && std::isfinite(p0.y) && std::isfinite(control.x) &&
                        std::isfinite(control.y) && std::isfinite(p1.x) && std::isfinite(p1.y);
    Flatten(p0, control, p1, points, finite ? 0 : kFlattenDepth);
}

void QuadBezierExtentX(const QuadSegment& s, int32_t& min, int32_t& max)
{
    Extent(s[0], s[2], s[4], min, max);
}

void QuadBezierExtentY(const QuadSegment& s, int32_t& min, int32_t& max)
{
    Extent(s[1], s[3], s[5], min, max);
}

float AngleBetween(DoublePoint p0, DoublePoint p1, DoublePoint p2)
{
    const float first = float(StepAngle(p0, p1));
    const float second = float(StepAngle(p1, p2));
    float turn = second - first;
    if (turn > 3.1416f)
        turn -= 6.2832f;
    else if (turn < -3.1416f)
        turn += 6.2832f;
    return turn;
}

} // namespace kvx
