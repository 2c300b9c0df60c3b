// The model's 2 x 3 matrix. A point maps as
//   x' = scaleX * x + skew1 * y + translateX
//   y' = skew0 * x + scaleY * y + translateY
// (the SWF MATRIX meaning of RotateSkew0 and RotateSkew1); translations in twips.
#pragma once

#include <cstdint>

namespace kvx {

class iBinStream;
class oBinStream;

class zelMatrix {
public:
    // Identity.
    zelMatrix() = default;
    zelMatrix(float scaleX, float scaleY, float skew0, float skew1, int32_t translateX, int32_t translateY)
        : scaleX(scaleX), scaleY(scaleY), skew0(skew0), skew1(skew1), translateX(translateX), translateY(translateY)
    {
    }
    virtual ~zelMatrix() = default;
    zelMatrix(const zelMatrix&) = default;
    zelMatrix& operator=(const zelMatrix&) = default;

    // Floats scale x, skew 0, skew 1, scale y; int32 translations x, y.
    virtual void WriteToBinStream(oBinStream& out) const;
    virtual bool ReadFromBinStream(iBinStream& in);

    // This matrix followed by `other`. The terms are computed in floating
    // point; the translations are truncated toward zero and, beyond the
    // int32 range, clamped to it (NaN gives 0).
    zelMatrix Concat(const zelMatrix& other) const;
    // Inverts in place. A singular matrix (or one whose inverse is not
    // finite) has none: it becomes the identity and the result is false.
    bool Invert();
    // Every term exactly equal; a NaN term is never equal.
    bool Compare(const zelMatrix& other) const;
    bool operator!=(const zelMatrix& other) const { return !Compare(other); }
    bool IsIdentity() const { return Compare(zelMatrix()); }

    // The scale along the x axis and along the y axis as the tweens ease
    // them: the length of the matrix's column, or the skew alone when the
    // scale term is nearly 0.
    float GetHorizontalScale() const;
    float GetVerticalScale() const;
    // The rotation of the x axis (scale x, skew 0) and of the y axis
    // (scale y, -skew 1), in radians from -pi to pi.
    float GetAngleX() const;
    float GetAngleY() const;

    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float skew0 = 0.0f;
    float skew1 = 0.0f;
    int32_t translateX = 0;
    int32_t translateY = 0;
};

// A float or double truncated toward zero, clamped to the int32 range; NaN gives 0.
int32_t TruncateToInt32(double value);

} // namespace kvx
