/*
 * Turns four slider values into a colour matrix and recovers them from one. Each adjustment builds
 * a 5x5 matrix of its own and multiplies it onto matrix_, the only state, so the order of calls
 * matters. GetAdjustments solves for the values on the assumption that the matrix came from
 * BuildAdjustColorMatrix: it finds the contrast scale first, then uses it to free brightness, hue
 * and saturation.
 */
#include "swf/records/color_matrix_adjust.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// The contrast multiplier of each whole step from 0 to 100, as the
// authoring tool's slider maps it.
constexpr float kContrast[CColorMatrixAdjust::kContrastSteps] = {
    0,    0.01f, 0.02f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f, 0.1f,  0.11f, 0.12f, 0.14f, 0.15f, 0.16f, 0.17f,
    0.18f, 0.2f, 0.21f, 0.22f, 0.24f, 0.25f, 0.27f, 0.28f, 0.3f,  0.32f, 0.34f, 0.36f, 0.38f, 0.4f,  0.42f,
    0.44f, 0.46f, 0.48f, 0.5f, 0.53f, 0.56f, 0.59f, 0.62f, 0.65f, 0.68f, 0.71f, 0.74f, 0.77f, 0.8f,  0.83f,
    0.86f, 0.89f, 0.92f, 0.95f, 0.98f, 1,    1.06f, 1.12f, 1.18f, 1.24f, 1.3f,  1.36f, 1.42f, 1.48f, 1.54f,
    1.6f,  1.66f, 1.72f, 1.78f, 1.84f, 1.9f, 1.96f, 2,     2.12f, 2.25f, 2.37f, 2.5f,  2.62f, 2.75f, 2.87f,
    3,     3.2f,  3.4f,  3.6f,  3.8f,  4,    4.3f,  4.7f,  4.9f,  5,     5.5f,  6,     6.5f,  6.8f,  7,
    7.3f,  7.5f,  7.8f,  8,     8.4f,  8.7f, 9,     9.4f,  9.6f,  9.8f,  10,
};

constexpr float kPi = 3.1415927f;
constexpr float kNearZero = 0.00001f;
// Below this a denominator of the hue and saturation recovery gives no
// usable quotient.
constexpr float kTinyDenominator = 1e-6f;

using Matrix5 = std::array<float, 25>;

// The value clamped to its range; false when it changes nothing.
bool Usable(float& value, float limit)
{
    // An infinite value is dropped rather than clamped, and NaN would pass through the clamp. The
    // clamped value goes back through the reference, so 150 acts as 100.
    if (!std::isfinite(value)) return false;
    value = std::clamp(value, -limit, limit);
    return std::fabs(value) >= 1e-6f;
}

// A matrix with the given first three rows and the identity below.
Matrix5 WithRows(const std::array<float, 15>& rows)
{
    Matrix5 m{};
    std::copy(rows.begin(), rows.end(), m.begin());
    // Index 18 passes alpha through, and 24 keeps the offsets already in the fifth column when
    // matrices are multiplied.
    m[18] = 1;
    m[24] = 1;
    return m;
}

float RoundToThousandths(float value)
{
    const float rounded = std::round(value * 1000.0f) / 1000.0f;
    // Besides NaN and infinity this catches -0, since any other rounded value is at least 0.001 in
    // size.
    if (!std::isfinite(rounded) || std::fabs(rounded) < 0.0001f) return 0;
    return rounded;
}

} // namespace

float CColorMatrixAdjust::ContrastTable(int step)
{
    return kContrast[std::clamp(step, 0, kContrastSteps - 1)];
}

void CColorMatrixAdjust::SetIdentityColorMatrix()
{
    matrix_.fill(0);
    for (int i = 0; i < 5; ++i) matrix_[i * 6] = 1;
}

void CColorMatrixAdjust::SetMatrix(const std::array<float, 20>& values)
{
    std::copy(values.begin(), values.end(), matrix_.begin());
    std::fill(matrix_.begin() + 20, matrix_.end(), 0.0f);
    matrix_[24] = 1;
}

std::array<float, 20> CColorMatrixAdjust::GetColorMatrix() const
{
    std::array<float, 20> values;
    std::copy(matrix_.begin(), matrix_.begin() + 20, values.begin());
    return values;
}

void CColorMatrixAdjust::MultiplyRight(const Matrix5& m)
{
    // The product needs its own storage because entries of matrix_ are read again for later
    // columns. With the new matrix on the right, the latest adjustment acts on a colour first.
    Matrix5 product{};
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            for (int k = 0; k < 5; ++k) product[row * 5 + col] += matrix_[row * 5 + k] * m[k * 5 + col];
    matrix_ = product;
}

void CColorMatrixAdjust::AdjustBrightness(float value)
{
    if (!Usable(value, 100)) return;
    MultiplyRight(WithRows({1, 0, 0, 0, value, 0, 1, 0, 0, value, 0, 0, 1, 0, value}));
}

void CColorMatrixAdjust::AdjustContrast(float value)
{
    if (!Usable(value, 100)) return;
    float x;
    if (value < 0) {
        x = value / 100;
    } else {
        const int step = int(value);
        const float fraction = value - float(step);
        // A fraction blends two neighbouring steps: 50.5 lies between 1 and 1.06 and gives 1.03.
        // At 100 the fraction is 0, which avoids reading step + 1 past the end of the table.
        x = fraction < 1e-6f ? kContrast[step] : kContrast[step] * (1 - fraction) + kContrast[step + 1] * fraction;
    }
    const float scale = (x * 127 + 127) / 127;
    // The offset keeps 63.5 fixed: contrast 50 gives scale 2 and offset -63.5, and 2 * 63.5 - 63.5
    // is 63.5 again.
    const float offset = (127 - (x * 127 + 127)) * 0.5f;
    MultiplyRight(WithRows({scale, 0, 0, 0, offset, 0, scale, 0, 0, offset, 0, 0, scale, 0, offset}));
}

void CColorMatrixAdjust::AdjustSaturation(float value)
{
    if (!Usable(value, 100)) return;
    // Runs from 0 at -100 through 1 at 0 to 4 at 100. The three weights below add up to 1, so each
    // matrix row does too and greys keep their value.
    const float x = 1 + (value > 0 ? 3 * value : value) / 100;
    const float y = 1 - x;
    const float r = 0.3086f * y, g = 0.6094f * y, b = 0.082f * y;
    MultiplyRight(WithRows({x + r, g, b, 0, 0, r, x + g, b, 0, 0, r, g, x + b, 0, 0}));
}

void CColorMatrixAdjust::AdjustHue(float degrees)
{
    if (!Usable(degrees, 180)) return;
    const float angle = degrees / 180 * kPi;
    const float c = std::cos(angle), s = std::sin(angle);
    // Each of these rows adds up to 1 at any angle, which GetAdjustments needs to read the
    // contrast scale from a row sum.
    MultiplyRight(WithRows({
        0.213f + 0.787f * c - 0.213f * s, 0.715f - 0.715f * c - 0.715f * s, 0.072f - 0.072f * c + 0.928f * s, 0, 0,
        0.213f - 0.213f * c + 0.143f * s, 0.715f + 0.285f * c + 0.14f * s, 0.072f - 0.072f * c - 0.283f * s, 0, 0,
        0.213f - 0.213f * c - 0.787f * s, 0.715f - 0.715f * c + 0.715f * s, 0.072f + 0.928f * c + 0.072f * s, 0, 0,
    }));
}

void CColorMatrixAdjust::BuildAdjustColorMatrix(float brightness, float contrast, float saturation, float hue)
{
    SetIdentityColorMatrix();
    AdjustHue(hue);
    AdjustContrast(contrast);
    AdjustBrightness(brightness);
    AdjustSaturation(saturation);
}

void CColorMatrixAdjust::GetAdjustments(float& brightness, float& contrast, float& saturation, float& hue) const
{
    const Matrix5& m = matrix_;
    // Hue and saturation leave row sums alone, so a is 127 times the contrast scale. Contrast 50
    // with brightness 10 gives a = 254 and m[4] = -43.5, and (-43.5 + 63.5) * 127 / 254 is 10
    // again.
    const float a = (m[0] + m[1] + m[2]) * 127;
    // A scale of 0 wipes out the other adjustments, and the divisions by a below need it nonzero.
    if (std::fabs(a) < kNearZero) {
        brightness = 0;
        contrast = -100;
        saturation = 0;
        hue = 0;
        return;
    }
    brightness = (m[4] - (127 - a) * 0.5f) * 127 / a;

    contrast = 0;
    if (a < 127) {
        contrast = (a - 127) * 100 / 127;
    } else {
        const float d = (a - 127) / 127;
        const float* exact = std::find_if(kContrast + 1, std::end(kContrast),
                                          [d](float step) { return std::fabs(d - step) < kNearZero; });
        // Starting at step 1 keeps i - 1 valid. For d = 1.03 the first step above is 51, and 0.03
        // / 0.06 + 50 gives 50.5.
        const float* above = std::find_if(kContrast + 1, std::end(kContrast), [d](float step) { return d < step; });
        if (exact != std::end(kContrast)) {
            contrast = float(exact - kContrast);
        } else if (above != std::end(kContrast)) {
            const int i = int(above - kContrast);
            contrast = (d - kContrast[i - 1]) / (kContrast[i] - kContrast[i - 1]) + float(i - 1);
        }
    }

    // Dividing by the contrast scale leaves hue times saturation. Less the grey weights, each of
    // the four entries is the saturation factor times a term of the hue alone, so all four near 0
    // mean saturation -100.
    const float k = 127 / a;
    const float rb = m[2] * k - 0.082f, rr = m[0] * k - 0.3086f;
    const float br = m[10] * k - 0.3086f, bb = m[12] * k - 0.082f;
    float factor = 0;
    hue = 0;
    if (std::fabs(rb) >= kNearZero || std::fabs(rr) >= kNearZero || std::fabs(br) >= kNearZero ||
        std::fabs(bb) >= kNearZero) {
        const float g = rr - 0.213f * br - 0.213f * rr;
        const float h = 0.082f * (rb - bb) + 0.072f * (bb - rb);
        const float l = 0.072f * bb + (0.072f * rb - bb);
        const float n = 0.3086f * (br - rr) + 0.213f * (rr - br);
        const float p = 0.072f * bb + (rb - 0.072f * rb);
        const float q = 0.213f * rr + (br - 0.213f * br);
        const float den = g * p - q * l;
        // A matrix no hue rotation builds: no hue, saturation unchanged.
        factor = 1;
        if (std::fabs(den) >= kTinyDenominator) {
            // The saturation factor cancels in both quotients, which leaves the cosine and sine of
            // the hue.
            const float c = (g * h - l * n) / den;
            float s = (q * h - p * n) / (q * l - g * p);
            // kPi is slightly above pi, so the sine at 180 degrees can come out just below 0, and
            // atan2 would then answer -180.
            if (std::fabs(c + 1) < kNearZero && std::fabs(s) < kNearZero) s = -s;
            hue = std::atan2(s, c) * 180 / kPi;
            const float satDen = 0.787f * c - 0.0956f - 0.213f * s;
            if (std::fabs(satDen) >= kTinyDenominator) factor = rr / satDen;
        }
    }
    // Undoes the mapping of AdjustSaturation: a factor of 4 gives 100 and 0.5 gives -50.
    if (std::fabs(factor) < kNearZero)
        saturation = -100;
    else
        saturation = factor >= 1 ? (factor - 1) * 100 / 3 : (factor - 1) * 100;

    brightness = RoundToThousandths(brightness);
    contrast = RoundToThousandths(contrast);
    saturation = RoundToThousandths(saturation);
    hue = RoundToThousandths(hue);
}

} // namespace kvx
