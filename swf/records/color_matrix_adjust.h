// The Adjust Color filter as authors edit it: brightness, contrast and
// saturation from -100 to 100 and hue from -180 to 180 degrees, converted to
// the 4x5 colour matrix and back. Single precision throughout, as the
// authoring tool computes it.
#pragma once

#include <array>

namespace kvx {

class CColorMatrixAdjust {
public:
    static constexpr int kContrastSteps = 101;

    CColorMatrixAdjust() { SetIdentityColorMatrix(); }

    void SetIdentityColorMatrix();
    // A filter's 4x5 matrix as the first four rows; the fifth is (0, 0, 0, 0, 1).
    void SetMatrix(const std::array<float, 20>& values);
    // The first four rows, as a filter holds them.
    std::array<float, 20> GetColorMatrix() const;
    const std::array<float, 25>& Matrix() const { return matrix_; }

    // Each multiplies the matrix on the right by its own matrix; the value is
    // clamped to its range, and a value near 0 changes nothing.
    void AdjustBrightness(float value);
    void AdjustContrast(float value);
    void AdjustSaturation(float value);
    void AdjustHue(float degrees);
    // Identity, then hue, contrast, brightness and saturation in that order.
    void BuildAdjustColorMatrix(float brightness, float contrast, float saturation, float hue);
    // The inverse of BuildAdjustColorMatrix, rounded to three decimals;
    // always finite, even for matrices no adjustment can build.
    void GetAdjustments(float& brightness, float& contrast, float& saturation, float& hue) const;

    // Contrast multiplier of each whole step from 0 to 100.
    static float ContrastTable(int step);

private:
    void MultiplyRight(const std::array<float, 25>& m);

    std::array<float, 25> matrix_;
};

} // namespace kvx
