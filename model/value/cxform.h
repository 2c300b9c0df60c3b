// The model's colour transform: a multiplier and an addition per channel,
// kept in the order alpha, red, green, blue.
#pragma once

#include <cstdint>

namespace kvx {

class iBinStream;
class oBinStream;

class zelCxform {
public:
    // Identity: multipliers 1.0, additions 0.
    zelCxform() = default;
    virtual ~zelCxform() = default;
    zelCxform(const zelCxform&) = default;
    zelCxform& operator=(const zelCxform&) = default;

    // Float multipliers red, green, blue, alpha; then int32 additions red,
    // green, blue, alpha.
    virtual void WriteToBinStream(oBinStream& out) const;
    virtual bool ReadFromBinStream(iBinStream& in);

    // This transform followed by `other`, channel by channel: multiplier
    // this x other; addition this x other's multiplier + other's addition,
    // held to 16 bits and truncated. The renderer combines the
    // transforms of nested placements with it.
    zelCxform Concat(const zelCxform& other) const;
    // Every term exactly equal (multipliers alpha, red, green, blue, then
    // the additions); a NaN multiplier is never equal.
    bool Compare(const zelCxform& other) const;
    bool operator!=(const zelCxform& other) const { return !Compare(other); }
    bool IsIdentity() const { return Compare(zelCxform()); }

    float alphaMul = 1.0f;
    int32_t alphaAdd = 0;
    float redMul = 1.0f;
    int32_t redAdd = 0;
    float greenMul = 1.0f;
    int32_t greenAdd = 0;
    float blueMul = 1.0f;
    int32_t blueAdd = 0;
};

} // namespace kvx
