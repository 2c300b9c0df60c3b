// Gradients of the model's fill styles.
#pragma once

#include "model/value/color.h"
#include "model/value/matrix.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class zelGradientRecord {
public:
    zelGradientRecord() = default;
    zelGradientRecord(uint8_t ratio, const zelColor& color) : ratio(ratio), color(color) {}
    virtual ~zelGradientRecord() = default;

    // The colour, then the ratio byte.
    virtual void WriteToBinStream(oBinStream& out) const;
    virtual bool ReadFromBinStream(iBinStream& in);
    std::unique_ptr<zelGradientRecord> Clone() const;

    uint8_t ratio = 0;
    zelColor color;
};

class zelGradient {
public:
    zelGradient() = default;
    virtual ~zelGradient() = default;
    zelGradient(const zelGradient&) = delete;
    zelGradient& operator=(const zelGradient&) = delete;

    // int32 record count, the records, then the matrix. Spread,
    // interpolation and focal point are not streamed.
    virtual void WriteToBinStream(oBinStream& out) const;
    // Appends the records it reads.
    virtual bool ReadFromBinStream(iBinStream& in);
    std::unique_ptr<zelGradient> Clone() const;
    // Some record's colour is not opaque.
    bool HasAlpha() const;

    std::vector<std::unique_ptr<zelGradientRecord>> records;
    zelMatrix matrix;
    uint8_t spreadMode = 0;
    uint8_t interpolationMode = 0;
    int32_t focalPoint = 0;  // the 16-bit SWF value (8.8)
};

} // namespace kvx
