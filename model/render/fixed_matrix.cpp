/*
 * Converts floating-point matrices and colour transforms to fixed point, then composes, inverts
 * and applies the matrices. Products are summed at 128 bits, shifted back by 16 and passed through
 * Saturate, so each result fits its 64-bit field again. Invert bounds its input first because its
 * own steps work in 64 bits.
 */
#include "model/render/fixed_matrix.h"

#include "model/value/cxform.h"
#include "model/value/matrix.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr int64_t kTermLimit = int64_t(1) << 40;
constexpr int64_t kTranslationLimit = int64_t(1) << 52;

int64_t Saturate(__int128 value, int64_t limit)
{
    return int64_t(std::clamp<__int128>(value, -limit, limit));
}

__int128 Product(int64_t a, int64_t b)
{
    return __int128(a) * b;
}

FixedMatrix Bounded(const FixedMatrix& m)
{
    auto term = [](int64_t v) { return Saturate(v, kTermLimit); };
    auto move = [](int64_t v) { return Saturate(v, kTranslationLimit); };
    return {term(m.a), term(m.b), term(m.c), term(m.d), move(m.tx), move(m.ty)};
}

// Held to 16 bits rather than wrapped: a large multiplier or addition
// must not turn round to the other sign.
int16_t Cut16(int32_t value)
{
    return int16_t(std::clamp(value, -32768, 32767));
}

} // namespace

FixedMatrix ToFixedMatrix(const zelMatrix& m)
{
    // skew0 becomes b, the share of x in y', and skew1 becomes c, the share of y in x'.
    return {TruncateToInt32(m.scaleX * 65536.0), TruncateToInt32(m.skew0 * 65536.0),
            TruncateToInt32(m.skew1 * 65536.0),  TruncateToInt32(m.scaleY * 65536.0),
            m.translateX,                        m.translateY};
}

FixedCxform ToFixedCxform(const zelCxform& x)
{
    FixedCxform f;
    f.alphaMul = Cut16(TruncateToInt32(x.alphaMul * 256.0));
    f.redMul = Cut16(TruncateToInt32(x.redMul * 256.0));
    f.greenMul = Cut16(TruncateToInt32(x.greenMul * 256.0));
    f.blueMul = Cut16(TruncateToInt32(x.blueMul * 256.0));
    f.alphaAdd = Cut16(x.alphaAdd);
    f.redAdd = Cut16(x.redAdd);
    f.greenAdd = Cut16(x.greenAdd);
    f.blueAdd = Cut16(x.blueAdd);
    // The flags are taken from the cut values, so a multiplier of 1.001, which truncates to 256,
    // counts as unchanged.
    if (f.alphaMul != 256 || f.redMul != 256 || f.greenMul != 256 || f.blueMul != 256) f.flags |= 1;
    if (f.alphaAdd != 0 || f.redAdd != 0 || f.greenAdd != 0 || f.blueAdd != 0) f.flags |= 2;
    return f;
}

FixedMatrix Compose(const FixedMatrix& A, const FixedMatrix& B)
{
    FixedMatrix r;
    // Both products are added before the shift, so the fraction is dropped once. Order counts: a
    // move of 10 followed by a doubling gives tx = 20, the reverse gives 10.
    r.a = Saturate((Product(A.a, B.a) + Product(A.b, B.c)) >> 16, kTermLimit);
    r.b = Saturate((Product(A.a, B.b) + Product(A.b, B.d)) >> 16, kTermLimit);
    r.c = Saturate((Product(A.c, B.a) + Product(A.d, B.c)) >> 16, kTermLimit);
    r.d = Saturate((Product(A.c, B.b) + Product(A.d, B.d)) >> 16, kTermLimit);
    r.tx = Saturate(((Product(A.tx, B.a) + Product(A.ty, B.c)) >> 16) + B.tx, kTranslationLimit);
    r.ty = Saturate(((Product(A.tx, B.b) + Product(A.ty, B.d)) >> 16) + B.ty, kTranslationLimit);
    return r;
}

FixedMatrix Invert(const FixedMatrix& input)
{
    const FixedMatrix m = Bounded(input);
    // Tested apart, since the diagonal branch would turn it into an all-zero matrix instead of the
    // identity.
    if (m.a == 0 && m.b == 0 && m.c == 0 && m.d == 0) return {};
    FixedMatrix r;
    if (m.b == 0 && m.c == 0) {
        r.a = m.a ? (int64_t(1) << 32) / m.a : 0;
        r.d = m.d ? (int64_t(1) << 32) / m.d : 0;
        r.b = r.c = 0;
    } else {
        const int64_t largest = std::max({m.a < 0 ? -m.a : m.a, m.b < 0 ? -m.b : m.b, m.c < 0 ? -m.c : m.c,
                                          m.d < 0 ? -m.d : m.d});
        // With the terms brought down to 16 bits, the determinant and the shifted numerators fit
        // 64 bits. A quarter turn with b = 0x10000 and c = -0x10000 has shift 1, det 2^30 and up
        // 31, so b becomes -2^46 / 2^30 = -0x10000.
        int shift = 0;
        while ((largest >> shift) >= 0x10000) ++shift;
        const int64_t a = m.a >> shift, b = m.b >> shift, c = m.c >> shift, d = m.d >> shift;
        const int64_t det = a * d - b * c;
        if (det == 0) return {};
        // Each term t' = t x 2^(16 - shift) / det in 16.16: the shifted terms
        // carry 2^-shift and the determinant 2^-2shift.
        const int up = 32 - shift;
        r.a = (d << up) / det;
        r.b = (-b << up) / det;
        r.c = (-c << up) / det;
        r.d = (a << up) / det;
    }
    r = Bounded(r);
    // The translation is worked out last because it is the old one mapped through the finished
    // inverse terms and negated.
    r.tx = Saturate(-((Product(r.a, m.tx) + Product(r.c, m.ty)) >> 16), kTranslationLimit);
    r.ty = Saturate(-((Product(r.b, m.tx) + Product(r.d, m.ty)) >> 16), kTranslationLimit);
    return r;
}

void MapPoint(const FixedMatrix& m, int64_t x, int64_t y, int64_t& outX, int64_t& outY)
{
    // The translation is added after the shift, so it must be in the units of x and y; coordinates
    // shifted left by 8 need a matrix from WithTranslationShifted with 8 bits.
    outX = Saturate(((Product(m.a, x) + Product(m.c, y)) >> 16) + m.tx, kTranslationLimit);
    outY = Saturate(((Product(m.b, x) + Product(m.d, y)) >> 16) + m.ty, kTranslationLimit);
}

FixedMatrix WithTranslationShifted(const FixedMatrix& m, int bits)
{
    FixedMatrix r = m;
    r.tx = Saturate(__int128(m.tx) << bits, kTranslationLimit);
    r.ty = Saturate(__int128(m.ty) << bits, kTranslationLimit);
    return r;
}

} // namespace kvx
