// Fitting a path through points: least-squares cubic Bezier fitting after
// P. J. Schneider's algorithm ("An Algorithm for Automatically Fitting
// Digitized Curves", Graphics Gems), each cubic then made four quadratics.
#include "model/geometry/cubic_split.h"
#include "model/geometry/edge_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace kvx {

namespace {

using Bezier = std::array<DoublePoint, 4>;

// Points closer than this in both coordinates to the one before are dropped.
constexpr double kClosePoint = 4;
constexpr int kReparameterisations = 4;
constexpr double kNearZero = 1e-6;

DoublePoint operator+(DoublePoint a, DoublePoint b)
{
    return {a.x + b.x, a.y + b.y};
}
DoublePoint operator-(DoublePoint a, DoublePoint b)
{
    return {a.x - b.x, a.y - b.y};
}
DoublePoint operator*(DoublePoint a, double s)
{
    return {a.x * s, a.y * s};
}
double Dot(DoublePoint a, DoublePoint b)
{
    return a.x * b.x + a.y * b.y;
}
double Length(DoublePoint a)
{
    return std::sqrt(Dot(a, a));
}
// Scaled to length 1; a vector of length 0 stays as it is.
DoublePoint Unit(DoublePoint a)
{
    const double length = Length(a);
    return length != 0 ? a * (1 / length) : a;
}

// de Casteljau evaluation of a Bezier curve of any degree up to 3.
template <size_t N>
DoublePoint Evaluate(const std::array<DoublePoint, N>& control, double t)
{
    std::array<DoublePoint, N> p = control;
    for (size_t level = 1; level < N; ++level)
        for (size_t i = 0; i < N - level; ++i) p[i] = p[i] * (1 - t) + p[i + 1] * t;
    return p[0];
}

std::vector<DoublePoint> WithoutClosePoints(std::span<const IntPoint> points)
{
    std::vector<DoublePoint> kept;
    kept.reserve(points.size());
    size_t remaining = points.size();
    for (size_t i = 0; i < points.size(); ++i) {
        const DoublePoint p = ToDouble(points[i]);
        if (i > 0 && remaining >= 3 && std::fabs(p.x - kept.back().x) < kClosePoint &&
            std::fabs(p.y - kept.back().y) < kClosePoint) {
            --remaining;
            continue;
        }
        kept.push_back(p);
    }
    return kept;
}

// The four quadratics that stand for a cubic (see SplitCubic).
using Quadratics = std::array<DoublePoint, 9>;
Quadratics ToQuadratics(const Bezier& b)
{
    return SplitCubic<DoublePoint>(b, [](const Bezier& p, const CubicSplitWeights& row) {
        const auto& w = row.weights;
        return (p[0] * double(w[0]) + p[1] * double(w[1]) + p[2] * double(w[2]) + p[3] * double(w[3])) *
               (1 / double(int64_t{1} << row.shift));
    });
}

class CubicFitter {
public:
    CubicFitter(const std::vector<DoublePoint>& d, double error) : d_(d), error_(error) {}

    // The cubics as 3c + 1 points. Ranges wait on a stack rather than in
    // recursion, as a long path of bad fits splits one point at a time.
    std::vector<DoublePoint> Fit()
    {
        const size_t last = d_.size() - 1;
        std::vector<Range> pending{{0, last, Unit(d_[1] - d_[0]), Unit(d_[last - 1] - d_[last])}};
        while (!pending.empty()) {
            const Range range = pending.back();
            pending.pop_back();
            FitRange(range, pending);
        }
        return std::move(out_);
    }

private:
    struct Range {
        size_t first, last;
        DoublePoint startTangent, endTangent;
    };

    void FitRange(const Range& r, std::vector<Range>& pending)
    {
        if (r.last == r.first + 1) {
            const double third = Length(d_[r.last] - d_[r.first]) / 3;
            Append({d_[r.first], d_[r.first] + Unit(r.startTangent) * third, d_[r.last] + Unit(r.endTangent) * third,
                    d_[r.last]});
            return;
        }
        std::vector<double> u = ChordLengths(r.first, r.last);
        Bezier bezier = LeastSquares(r, u);
        size_t split = 0;
        double worst = MaxError(r, bezier, u, split);
        if (worst < error_ && QuadraticsFit(r, bezier)) return Append(bezier);
        if (worst < error_ * error_) {
            for (int i = 0; i < kReparameterisations; ++i) {
                Reparameterise(r, bezier, u);
                bezier = LeastSquares(r, u);
                worst = MaxError(r, bezier, u, split);
                if (worst < error_ && QuadraticsFit(r, bezier)) return Append(bezier);
            }
        }
        const DoublePoint centre = Unit((d_[split - 1] - d_[split + 1]) * 0.5);
        // The first half is fitted (and appended) first.
        pending.push_back({split, r.last, centre * -1, r.endTangent});
        pending.push_back({r.first, split, r.startTangent, centre});
    }

    std::vector<double> ChordLengths(size_t first, size_t last) const
    {
        std::vector<double> u(last - first + 1, 0.0);
        for (size_t i = first + 1; i <= last; ++i) u[i - first] = u[i - first - 1] + Length(d_[i] - d_[i - 1]);
        const double total = u.back();
        if (total > 0)
            for (double& value : u) value /= total;
        return u;
    }

    Bezier LeastSquares(const Range& r, const std::vector<double>& u) const
    {
        const DoublePoint p0 = d_[r.first], p3 = d_[r.last];
        const DoublePoint t1 = Unit(r.startTangent), t2 = Unit(r.endTangent);
        double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
        for (size_t i = 0; i < u.size(); ++i) {
            const double s = u[i], m = 1 - s;
            const double b0 = m * m * m, b1 = 3 * s * m * m, b2 = 3 * s * s * m, b3 = s * s * s;
            const DoublePoint a0 = t1 * b1, a1 = t2 * b2;
            c00 += Dot(a0, a0);
            c01 += Dot(a0, a1);
            c11 += Dot(a1, a1);
            const DoublePoint rest = d_[r.first + i] - (p0 * (b0 + b1) + p3 * (b2 + b3));
            x0 += Dot(a0, rest);
            x1 += Dot(a1, rest);
        }
        const double det = c00 * c11 - c01 * c01;
        double alpha1 = 0, alpha2 = 0;
        if (std::fabs(det) >= kNearZero) {
            alpha1 = (c11 * x0 - c01 * x1) / det;
            alpha2 = (c00 * x1 - c01 * x0) / det;
        }
        // Also when the sums were not finite: Schneider's heuristic.
        if (!(std::fabs(det) >= kNearZero && alpha1 >= kNearZero && alpha2 >= kNearZero &&
              std::isfinite(alpha1) && std::isfinite(alpha2)))
            alpha1 = alpha2 = Length(p3 - p0) / 3;
        return {p0, p0 + t1 * alpha1, p3 + t2 * alpha2, p3};
    }

    // The largest squared distance of an inner point from the curve, and
    // where: a later point wins a tie, and a distance that is not a number
    // counts as the largest.
    double MaxError(const Range& r, const Bezier& bezier, const std::vector<double>& u, size_t& split) const
    {
        double worst = 0;
        split = (r.last - r.first + 1) / 2;
        for (size_t i = r.first + 1; i < r.last; ++i) {
            const DoublePoint miss = Evaluate(bezier, u[i - r.first]) - d_[i];
            double distance = Dot(miss, miss);
            if (std::isnan(distance)) distance = std::numeric_limits<double>::infinity();
            if (distance >= worst) {
                worst = distance;
                split = i;
            }
        }
        // A split must leave points on both sides.
        if (split <= r.first || split >= r.last) split = r.first + (r.last - r.first) / 2;
        return worst;
    }

    // The path holds the cubic as four quadratics, which stray from it by
    // some tens of twips on a long arc: the points must lie within the
    // tolerance of those too.
    bool QuadraticsFit(const Range& r, const Bezier& bezier) const
    {
        const Quadratics q = ToQuadratics(bezier);
        for (size_t i = r.first + 1; i < r.last; ++i) {
            double nearest = std::numeric_limits<double>::infinity();
            for (size_t k = 0; k + 2 < q.size(); k += 2)
                nearest = std::min(nearest, NearestOnQuad(q[k], q[k + 1], q[k + 2], d_[i]).distance);
            if (!(nearest * nearest < error_)) return false;
        }
        return true;
    }

    // One Newton step per point towards the parameter of the curve's point nearest to it.
    void Reparameterise(const Range& r, const Bezier& bezier, std::vector<double>& u) const
    {
        const std::array<DoublePoint, 3> first = {(bezier[1] - bezier[0]) * 3, (bezier[2] - bezier[1]) * 3,
                                                  (bezier[3] - bezier[2]) * 3};
        const std::array<DoublePoint, 2> second = {(first[1] - first[0]) * 2, (first[2] - first[1]) * 2};
        for (size_t i = 0; i < u.size(); ++i) {
            const DoublePoint miss = Evaluate(bezier, u[i]) - d_[r.first + i];
            const DoublePoint q1 = Evaluate(first, u[i]);
            const double numerator = Dot(miss, q1);
            const double denominator = Dot(q1, q1) + Dot(miss, Evaluate(second, u[i]));
            const double next = denominator == 0 ? 0 : u[i] - numerator / denominator;
            if (std::isfinite(next)) u[i] = next;
        }
    }

    void Append(const Bezier& bezier)
    {
        out_.insert(out_.end(), bezier.begin() + (out_.empty() ? 0 : 1), bezier.end());
    }

    const std::vector<DoublePoint>& d_;
    const double error_;
    std::vector<DoublePoint> out_;
};

} // namespace

void CEdgeList::FitPoints(std::span<const IntPoint> points, CEdgeList& path, double tolerance)
{
    path.Clear();
    if (points.size() < 2) return;
    const std::vector<DoublePoint> d = WithoutClosePoints(points);
    const std::vector<DoublePoint> cubics = CubicFitter(d, tolerance).Fit();

    const auto add = [&path](DoublePoint p, int32_t kind) {
        const IntPoint at = ToInt(p);
        path.Append(at.x, at.y, kind);
    };
    add(cubics[0], EdgeNodeAnchor);
    for (size_t i = 0; i + 3 < cubics.size(); i += 3) {
        const Quadratics q = ToQuadratics({cubics[i], cubics[i + 1], cubics[i + 2], cubics[i + 3]});
        for (size_t k = 1; k < q.size(); ++k) add(q[k], k % 2 ? EdgeNodeControl : EdgeNodeAnchor);
    }
}

} // namespace kvx
