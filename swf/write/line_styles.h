// Line styles and the line-style array of the writer's shapes.
#pragma once

#include "swf/records/shape_styles.h"
#include "swf/write/basic_records.h"
#include "swf/write/fill_styles.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class FBitStream;

class FALineStyle {
public:
    virtual ~FALineStyle() = default;
    virtual void Write(FBitStream& out) const = 0;
};

class FLineStyle : public FALineStyle {
public:
    FLineStyle(uint16_t width, const FColor& color);
    void Write(FBitStream& out) const override;

private:
    kvx::LineStyle style_;
    bool withAlpha_;
};

// The extended line style of DefineShape4; a fill style replaces the colour.
class FLineStyle2 : public FALineStyle {
public:
    FLineStyle2(uint16_t width, uint8_t startCap, uint8_t join, bool noHScale, bool noVScale, bool pixelHinting,
                bool noClose, uint8_t endCap, uint16_t miterLimit, const FColor& color,
                std::unique_ptr<FAFillStyle> fillStyle);
    void Write(FBitStream& out) const override;

private:
    kvx::LineStyle style_;  // its fill is fillStyle_
    bool withAlpha_;
    std::unique_ptr<FAFillStyle> fillStyle_;
};

class FLineStyleArray {
public:
    // The new count (1-based index of the style); 0 when the array is full.
    size_t AddLineStyle(std::unique_ptr<FALineStyle> style);
    size_t Count() const { return styles_.size(); }
    void Write(FBitStream& out) const;

private:
    std::vector<std::unique_ptr<FALineStyle>> styles_;
};

} // namespace kvx
