// Line styles and the line-style array of the writer's shapes.
#pragma once

#include "swf/write/basic_records.h"
#include "swf/write/fill_styles.h"

#include <cstdint>
#include <memory>
#include <vector>

class FBitStream;

class FALineStyle {
public:
    virtual ~FALineStyle() = default;
    virtual void Write(FBitStream& out) const = 0;
};

class FLineStyle : public FALineStyle {
public:
    FLineStyle(uint16_t width, const FColor& color) : width_(width), color_(color) {}
    void Write(FBitStream& out) const override;

private:
    uint16_t width_;
    FColor color_;
};

// The extended line style of DefineShape4; a fill style replaces the colour.
class FLineStyle2 : public FALineStyle {
public:
    FLineStyle2(uint16_t width, uint8_t startCap, uint8_t join, bool noHScale, bool noVScale, bool pixelHinting,
                bool noClose, uint8_t endCap, uint16_t miterLimit, const FColor& color,
                std::unique_ptr<FAFillStyle> fillStyle);
    void Write(FBitStream& out) const override;

private:
    uint16_t width_;
    uint8_t startCap_, join_;
    bool noHScale_, noVScale_, pixelHinting_, noClose_;
    uint8_t endCap_;
    uint16_t miterLimit_;
    FColor color_;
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
