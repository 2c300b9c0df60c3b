#include "model/render/curve_flattening.h"

#include "model/value/matrix.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

constexpr int32_t kQuarterLimit = 32767;

int32_t ToQuarter(double twips)
{
    const int32_t truncated = TruncateToInt32(twips);
    return std::clamp(truncated / 5, -kQuarterLimit, kQuarterLimit);
}

QuarterPoint Half(const QuarterPoint& a, const QuarterPoint& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Squared distance of c from the line through s and e, truncated.
int64_t SquaredDistance(const QuarterPoint& s, const QuarterPoint& c, const QuarterPoint& e)
{
    const int64_t dx = int64_t(e.x) - s.x;
    const int64_t dy = int64_t(e.y) - s.y;
    const int64_t cross = (int64_t(c.x) - s.x) * dy - (int64_t(c.y) - s.y) * dx;
    // |cross| < 2^34 and dx^2 + dy^2 < 2^33 with 16-bit points: no overflow.
    const uint64_t square = uint64_t(cross < 0 ? -cross : cross);
    return int64_t(square * square / uint64_t(dx * dx + dy * dy));
}

struct Piece {
    QuarterPoint s, c, e;
    int depth;
};

// Integer halving stops shrinking at a unit or two; no real curve needs
// more than this many halvings of a 16-bit span.
constexpr int kMaxDepth = 20;

} // namespace

QuarterPoint TransformToQuarterPixels(const zelMatrix& m, int32_t x, int32_t y)
{
    const double X = x;
    const double Y = y;
    return {ToQuarter(double(m.scaleX) * X + double(m.skew1) * Y + m.translateX),
            ToQuarter(double(m.skew0) * X + double(m.scaleY) * Y + m.translateY)};
}

void FlattenCurve(const QuarterPoint& start, const QuarterPoint& control, const QuarterPoint& end, double tolerance,
                  std::vector<QuarterPoint>& out)
{
    if (start == control && control == end) return;
    out.push_back(start);
    std::vector<Piece> stack{{start, control, end, 0}};
    while (!stack.empty()) {
        const Piece p = stack.back();
        stack.pop_back();
        if (p.s == p.e) continue;
        if (p.depth < kMaxDepth && double(SquaredDistance(p.s, p.c, p.e)) >= tolerance) {
            const QuarterPoint m1 = Half(p.s, p.c);
            const QuarterPoint m2 = Half(p.c, p.e);
            const QuarterPoint m = Half(m1, m2);
            stack.push_back({m, m2, p.e, p.depth + 1});
            stack.push_back({p.s, m1, m, p.depth + 1});
        } else {
            out.push_back(p.e);
        }
    }
}

} // namespace kvx
