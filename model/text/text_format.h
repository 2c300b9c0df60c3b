// The format of a stretch of rich text: face, size, colour, style, spacing,
// baseline shift and link.
#pragma once

#include "model/value/color.h"

#include <cstdint>
#include <string>

namespace kvx {

class iBinStream;
class oBinStream;

class CTextFormat {
public:
    CTextFormat() = default;
    CTextFormat(std::u16string fontName, int32_t size, int32_t color, int32_t bold, int32_t italic,
                int32_t letterSpacing, int32_t baselineShift, std::u16string url, std::u16string target);

    void Assign(const CTextFormat& other) { *this = other; }
    // Every field equal.
    bool Equal(const CTextFormat& other) const;
    // Bold, italic, size, font name and baseline shift equal: the same glyph measures.
    bool SameMetrics(const CTextFormat& other) const;
    void Clear() { *this = CTextFormat(); }
    std::u16string GetFontName() const { return fontName; }
    std::u16string GetUrl() const { return url; }
    std::u16string GetTarget() const { return target; }

    // Wide font name; int32 size, colour, bold, italic, letter spacing,
    // baseline shift; wide URL and target.
    void WriteToBinStream(oBinStream& out) const;
    bool ReadFromBinStream(iBinStream& in);

    std::u16string fontName;
    int32_t size = 0;   // twips
    int32_t color = 0;  // red in the low byte, then green, then blue; the high byte is ignored
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t letterSpacing = 0;  // twips added to every advance
    // 0 normal; 1 raised (half size, half the size higher); else half size on the baseline.
    int32_t baselineShift = 0;
    std::u16string url;
    std::u16string target;
};

// A model colour as rich text keeps it: red in the low byte, then green,
// then blue.
inline int32_t RichTextColor(const zelColor& color)
{
    return int32_t(color.r | color.g << 8 | color.b << 16);
}

// A rich-text colour as an opaque model colour.
inline zelColor OpaqueColor(int32_t richColor)
{
    return zelColor(uint8_t(richColor), uint8_t(richColor >> 8), uint8_t(richColor >> 16), 255);
}

} // namespace kvx
