// The renderer's fixed-point matrix and colour transform.
//
// A point maps as x' = a x + c y + tx, y' = b x + d y + ty with the four
// coefficients in 16.16. The terms are kept in 64 bits and saturated (the
// coefficients to +-2^40, translations to +-2^52), and products are formed
// in 128 bits, so that a hostile matrix gives a wrong picture, never an
// overflow; real matrices stay far inside the bounds and compute exactly as
// 64-bit products shifted right by 16.
#pragma once

#include <cstdint>

namespace kvx {

class zelCxform;
class zelMatrix;

struct FixedMatrix {
    int64_t a = 0x10000;
    int64_t b = 0;
    int64_t c = 0;
    int64_t d = 0x10000;
    int64_t tx = 0;
    int64_t ty = 0;
    friend bool operator==(const FixedMatrix&, const FixedMatrix&) = default;
};

// Multipliers 8.8 (256 = unchanged), additions in colour units, in the order
// alpha, red, green, blue. Flag bit 0: a multiplier differs from 256; bit 1:
// an addition differs from 0. No flag: no transform.
struct FixedCxform {
    uint32_t flags = 0;
    int16_t alphaMul = 256;
    int16_t alphaAdd = 0;
    int16_t redMul = 256;
    int16_t redAdd = 0;
    int16_t greenMul = 256;
    int16_t greenAdd = 0;
    int16_t blueMul = 256;
    int16_t blueAdd = 0;

    bool Empty() const { return flags == 0; }
    // Can make what it colours see-through.
    bool LowersAlpha() const { return !Empty() && (alphaMul < 256 || alphaAdd < 0); }
};

// Coefficients (int)(term x 65536.0), translations as they are.
FixedMatrix ToFixedMatrix(const zelMatrix& matrix);
// Multipliers (int)(term x 256.0), additions as they are, each cut to 16 bits.
FixedCxform ToFixedCxform(const zelCxform& cxform);

// `first` followed by `second`.
FixedMatrix Compose(const FixedMatrix& first, const FixedMatrix& second);
// A diagonal matrix inverts term by term (a zero term gives 0); otherwise the
// terms are scaled to 16 significant bits and divided by the determinant. No
// inverse (zero determinant, all terms zero) gives the identity.
FixedMatrix Invert(const FixedMatrix& matrix);
// (x, y) mapped, (a x + c y) >> 16 + tx and (b x + d y) >> 16 + ty.
void MapPoint(const FixedMatrix& matrix, int64_t x, int64_t y, int64_t& outX, int64_t& outY);
// The translation multiplied by 2^bits (16.16 or 24.8 forms).
FixedMatrix WithTranslationShifted(const FixedMatrix& matrix, int bits);

} // namespace kvx
