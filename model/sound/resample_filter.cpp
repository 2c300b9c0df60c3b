/*
 * Precomputes resampling coefficients, one table per half-phase step, by sampling a windowed sinc
 * at shifted positions and scaling each table to unit sum.
 */
#include "model/sound/resample_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace kvx {

namespace {

// Blackman window times sinc at x (0..length), cutoff f (1 = Nyquist).
double WindowedSinc(double x, int length, double f)
{
    const double pi = std::numbers::pi;
    const double t = std::clamp(x / length, 0.0, 1.0);
    const double window = 0.42 - 0.5 * std::cos(2 * pi * t) + 0.08 * std::cos(4 * pi * t);
    // At the centre the quotient below would be 0 / 0; its limit is f, and the window is 1 there.
    if (std::fabs(t - 0.5) < 1e-9) return f;
    return window * std::sin(length * pi * f * (t - 0.5)) / (pi * length * (t - 0.5));
}

} // namespace

ResampleFilter::ResampleFilter(uint32_t sourceRate, uint32_t outRate)
{
    sourceRate = std::max<uint32_t>(sourceRate, 1);
    outRate = std::max<uint32_t>(outRate, 1);
    phases_ = int(std::min<uint32_t>(outRate / std::gcd(sourceRate, outRate), kMaxPhases));
    const double ratio = double(float(sourceRate) / float(outRate));
    const bool integral = std::fabs(ratio - std::floor(ratio + 0.5)) < 0.0001;
    length_ = 31 + (integral ? 1 : 0);
    // Going from 44100 to 22050 Hz the ratio is 2 and the cutoff 0.5, which removes what the lower
    // rate cannot carry; raising the rate leaves it at 1.
    const double cutoff = std::min(1.0 / ratio, 1.0);
    coefficients_.resize(size_t(TableCount()) * size_t(length_ + 1));
    for (int j = 0; j < TableCount(); ++j) {
        float* table = coefficients_.data() + size_t(j) * size_t(length_ + 1);
        // Runs from -0.5 at j = 0 through 0 at j = P to 0.5 at j = 2P.
        const double offset = double(j - phases_) / (2.0 * phases_);
        double sum = 0;
        for (int i = 0; i <= length_; ++i) {
            table[i] = float(WindowedSinc(i - offset, length_, cutoff));
            sum += table[i];
        }
        if (sum != 0)
            for (int i = 0; i <= length_; ++i) table[i] = float(table[i] / sum);
    }
}

} // namespace kvx
