// The display filters of a placement or a button record, one class per
// filter kind. Fields keep the record's own forms: colours are the bytes
// red, green, blue, alpha as one little-endian word (red in the low byte),
// blur, angle and distance are 16.16 fixed point, strength is 8.8.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kvx {

enum FilterId : uint8_t {
    kFilterDropShadow = 0,
    kFilterBlur = 1,
    kFilterGlow = 2,
    kFilterBevel = 3,
    kFilterGradientGlow = 4,
    kFilterConvolution = 5,
    kFilterColorMatrix = 6,
    kFilterGradientBevel = 7,
};
inline constexpr unsigned kFilterKindCount = 8;

// "blur", "glow", ...; "unknown" for ids without a kind.
std::string_view GetFilterName(unsigned filterId);

class CSWFFilter {
public:
    explicit CSWFFilter(uint8_t id) : filterId(id) {}
    virtual ~CSWFFilter();
    CSWFFilter& operator=(const CSWFFilter&) = delete;

    virtual std::unique_ptr<CSWFFilter> Clone() const;
    // This filter minus the other, or null when the two cannot be compared
    // (other kind, other flags, other colour count).
    virtual std::unique_ptr<CSWFFilter> Difference(const CSWFFilter& other) const;
    // The same kind with the same fields.
    virtual bool Equals(const CSWFFilter& other) const;
    // The ids alone: the start of each kind's own comparison.
    bool operator==(const CSWFFilter&) const = default;

    uint8_t filterId;

protected:
    CSWFFilter(const CSWFFilter&) = default;
};

class CSWFFilterShadow : public CSWFFilter {
public:
    CSWFFilterShadow() : CSWFFilter(kFilterDropShadow) {}
    std::unique_ptr<CSWFFilter> Clone() const override;
    std::unique_ptr<CSWFFilter> Difference(const CSWFFilter& other) const override;
    bool Equals(const CSWFFilter& other) const override;
    bool operator==(const CSWFFilterShadow&) const = default;

    uint32_t color = 0xFF000000;
    int32_t blurX = 0x50000;
    int32_t blurY = 0x50000;
    int32_t angle = 0xC910;
    int32_t distance = 0x50000;
    uint16_t strength = 0x100;
    // Inner shadow 0x80, knockout 0x40, composite source 0x20, passes in the low 5 bits.
    uint8_t flags = 0x21;
};

class CSWFFilterBlur : public CSWFFilter {
public:
    CSWFFilterBlur() : CSWFFilter(kFilterBlur) {}
    std::unique_ptr<CSWFFilter> Clone() const override;
    std::unique_ptr<CSWFFilter> Difference(const CSWFFilter& other) const override;
    bool Equals(const CSWFFilter& other) const override;
    bool operator==(const CSWFFilterBlur&) const = default;

    int32_t blurX = 0x50000;
    int32_t blurY = 0x50000;
    uint8_t flags = 8;  // passes in the high 5 bits
};

class CSWFFilterGlow : public CSWFFilter {
public:
    CSWFFilterGlow() : CSWFFilter(kFilterGlow) {}
    std::unique_ptr<CSWFFilter> Clone() const override;
    std::unique_ptr<CSWFFilter> Difference(const CSWFFilter& other) const override;
    bool Equals(const CSWFFilter& other) const override;
    bool operator==(const CSWFFilterGlow&) const = default;

    uint32_t color = 0xFF000000;
    int32_t blurX = 0x50000;
    int32_t blurY = 0x50000;
    uint16_t strength = 0x100;
    uint8_t flags = 0x21;
};

class CSWFFilterBevel : public CSWFFilter {
public:
    CSWFFilterBevel() : CSWFFilter(kFilterBevel) {}
    std::unique_ptr<CSWFFilter> Clone() const override;
    std::unique_ptr<CSWFFilter> Difference(const CSWFFilter& other) const override;
    bool Equals(const CSWFFilter& other) const override;
    bool operator==(const CSWFFilterBevel&) const = default;

    uint32_t firstColor = 0xFFFFFFFF;
    uint32_t secondColor = 0xFF000000;
    int32_t blurX = 0x50000;
    int32_t blurY = 0x50000;
    int32_t angle = 0xC910;
    int32_t distance = 0x50000;
    uint16_t strength = 0x100;
    uint8_t flags = 0x21;  // on-top 0x10 besides the shadow flags
};

// Gradient glow; the gradient bevel has the same fields.
class CSWFFilterGradientGlow : public CSWFFilter {
public:
    CSWFFilterGradientGlow();
    std::unique_ptr<CSWFFilter> Clone() const override;
    std::unique_ptr<CSWFFilter> Difference(const CSWFFilter& other) const override;
    bool Equals(const CSWFFilter& other) const override;
    bool operator==(const CSWFFilterGradientGlow&) const = default;

    // One ratio per colour.
    std::vector<uint32_t> colors;
    std::vector<uint8_t> ratios;
    int32_t blurX = 0x50000;
    int32_t blurY = 0x50000;
    int32_t angle = 0xC910;
    int32_t distance = 0x50000;
    uint16_t strength = 0x100;
    uint8_t flags = 0x21;

protected:
    explicit CSWFFilterGradientGlow(uint8_t id) : CSWFFilter(id) {}
    // A filter of the same kind with its defaults.
    virtual std::unique_ptr<CSWFFilterGradientGlow> MakeSameKind() const;
};

class CSWFFilterGradientBevel : public CSWFFilterGradientGlow {
public:
    CSWFFilterGradientBevel();
    std::unique_ptr<CSWFFilter> Clone() const override;

protected:
    std::unique_ptr<CSWFFilterGradientGlow> MakeSameKind() const override;
};

class CSWFConvolutionFilter : public CSWFFilter {
public:
    CSWFConvolutionFilter() : CSWFFilter(kFilterConvolution) {}
    std::unique_ptr<CSWFFilter> Clone() const override;
    // Convolutions are never compared.
    std::unique_ptr<CSWFFilter> Difference(const CSWFFilter& other) const override;
    bool Equals(const CSWFFilter& other) const override;
    bool operator==(const CSWFConvolutionFilter&) const = default;

    uint8_t columns = 0;
    uint8_t rows = 0;
    std::vector<float> matrix;  // columns x rows, row by row
    float divisor = 0;
    float bias = 0;
    uint32_t defaultColor = 0;
    uint8_t flags = 0;  // clamp 0x02, preserve alpha 0x01
};

class CSWFFilterAdjustColor : public CSWFFilter {
public:
    CSWFFilterAdjustColor() : CSWFFilter(kFilterColorMatrix) {}
    std::unique_ptr<CSWFFilter> Clone() const override;
    // Compared as brightness, contrast, saturation and hue.
    std::unique_ptr<CSWFFilter> Difference(const CSWFFilter& other) const override;
    bool Equals(const CSWFFilter& other) const override;
    bool operator==(const CSWFFilterAdjustColor&) const = default;

    // The 4x5 colour matrix, row by row; the fifth column is the offset.
    std::array<float, 20> matrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
};

// A filter of the given kind with its defaults; null for other ids.
std::unique_ptr<CSWFFilter> MakeFilter(uint8_t filterId);

} // namespace kvx
