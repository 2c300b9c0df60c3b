// The windowed-sinc filter of the sound mixer's resampler: a Blackman
// window times sinc, in tables for phases between two source samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvx {

class ResampleFilter {
public:
    static constexpr int kMaxPhases = 320;

    // For resampling from sourceRate to outRate (both above 0): P phases
    // (outRate / gcd, at most kMaxPhases), L = 31, or 32 when the rate ratio
    // is an integer, and 2P + 1 tables of L + 1 coefficients, each table
    // normalised to sum 1, with the cutoff at the lower Nyquist frequency.
    ResampleFilter(uint32_t sourceRate, uint32_t outRate);

    int Length() const { return length_; }
    int Phases() const { return phases_; }
    int TableCount() const { return 2 * phases_ + 1; }
    // Table j, 0 <= j <= 2P, of Length() + 1 coefficients.
    const float* Table(int j) const { return coefficients_.data() + size_t(j) * size_t(length_ + 1); }

private:
    int length_ = 31;
    int phases_ = 1;
    std::vector<float> coefficients_;
};

} // namespace kvx
