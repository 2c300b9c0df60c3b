// Fill styles, gradients and the fill-style array of the writer's shapes.
// Each style holds its record value and writes it through the records
// layer; its colour and matrix keep the form they were made with.
#pragma once

#include "swf/records/shape_styles.h"
#include "swf/write/basic_records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kvx {

class FBitStream;

class FAGradRecord {
public:
    virtual ~FAGradRecord() = default;
    virtual void Write(FBitStream& out) const = 0;
};

class FGradRecord : public FAGradRecord {
public:
    FGradRecord(uint8_t ratio, const FColor& color) : record_{ratio, color.Argb()}, withAlpha_(color.WithAlpha()) {}
    void Write(FBitStream& out) const override;

private:
    kvx::GradRecord record_;
    bool withAlpha_;
};

class FGradient {
public:
    // Without modes: spread and interpolation are written as 0.
    FGradient() = default;
    FGradient(uint8_t spreadMode, uint8_t interpolationMode);
    FGradient(uint8_t spreadMode, uint8_t interpolationMode, int16_t focalPoint);
    virtual ~FGradient() = default;

    static constexpr size_t kMaxRecords = 15;
    // False, and the record is dropped, when the gradient already holds
    // kMaxRecords: the count field has 4 bits.
    bool AddGradRecord(std::unique_ptr<FAGradRecord> record);
    bool HasFocalPoint() const { return focalPoint_.has_value(); }
    virtual void Write(FBitStream& out) const;

private:
    uint8_t spreadMode_ = 0;
    uint8_t interpolationMode_ = 0;
    std::optional<int16_t> focalPoint_;
    std::vector<std::unique_ptr<FAGradRecord>> records_;
};

class FAFillStyle {
public:
    virtual ~FAFillStyle() = default;
    virtual void Write(FBitStream& out) const = 0;
};

class FFillStyle : public FAFillStyle {};

class FFillStyleSolid : public FFillStyle {
public:
    explicit FFillStyleSolid(const FColor& color);
    void Write(FBitStream& out) const override;

private:
    kvx::FillStyle style_;
    bool withAlpha_;
};

class FFillStyleGradient : public FFillStyle {
public:
    FFillStyleGradient(bool linear, const FMatrix& matrix, std::unique_ptr<FGradient> gradient);
    void Write(FBitStream& out) const override;

private:
    kvx::FillStyle style_;  // its gradient is gradient_
    kvx::MatrixForm matrixForm_;
    std::unique_ptr<FGradient> gradient_;
};

class FFillStyleBitmap : public FFillStyle {
public:
    // Unsmoothed bitmaps (0x42, 0x43) are drawn without smoothing from SWF 8 on.
    FFillStyleBitmap(bool repeating, uint16_t bitmapId, const FMatrix& matrix, bool smoothed = true);
    void Write(FBitStream& out) const override;

private:
    kvx::FillStyle style_;
    kvx::MatrixForm matrixForm_;
};

// Style indices are written in at most 15 bits (the bit-size fields have 4
// bits), so larger arrays could not be referenced.
inline constexpr size_t kMaxStylesPerArray = 32767;
// The form an FMatrix is written in.
MatrixForm FormOf(const FMatrix& matrix);

class FFillStyleArray {
public:
    virtual ~FFillStyleArray() = default;
    // The new count, which is the 1-based index of the style; 0 when the
    // array is full (kvx::kMaxStylesPerArray) and the style is dropped.
    size_t AddFillStyle(std::unique_ptr<FAFillStyle> style);
    size_t Count() const { return styles_.size(); }
    virtual void Write(FBitStream& out) const;

private:
    std::vector<std::unique_ptr<FAFillStyle>> styles_;
};

} // namespace kvx
