/*
 * Splits a cubic with integer points into four quadratics by giving SplitCubic an integer mixing
 * step.
 */
#include "model/geometry/cubic_split.h"

namespace kvx {

std::array<IntPoint, 9> CubicToQuadratics(IntPoint p0, IntPoint p1, IntPoint p2, IntPoint p3)
{
    return SplitCubic<IntPoint>({p0, p1, p2, p3}, [](const std::array<IntPoint, 4>& p, const CubicSplitWeights& row) {
        const auto& w = row.weights;
        const auto coordinate = [&](auto IntPoint::*axis) {
            // With row {5, 3, 0, 0} and shift 3, x values 0 and -10 give -30 >> 3 = -4.
            const int64_t sum = p[0].*axis * w[0] + p[1].*axis * w[1] + p[2].*axis * w[2] + p[3].*axis * w[3];
            return int32_t(sum >> row.shift);
        };
        return IntPoint{coordinate(&IntPoint::x), coordinate(&IntPoint::y)};
    });
}

} // namespace kvx
