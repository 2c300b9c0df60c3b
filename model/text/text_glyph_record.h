// One glyph of a text: a UTF-16 code placed with a font, colour and height
// at an origin (x) and baseline (y) in text space, twips.
#pragma once

#include "model/value/color.h"

#include <cstdint>
#include <memory>

namespace kvx {

class iBinStream;
class oBinStream;
class zelFont;

class zelTextGlyphRecord {
public:
    zelTextGlyphRecord() = default;
    zelTextGlyphRecord(uint16_t code, zelFont* font, const zelColor& color, int32_t x, int32_t y, int16_t height)
        : color(color), height(height), x(x), y(y), font(font), code(code)
    {
    }
    virtual ~zelTextGlyphRecord() = default;
    zelTextGlyphRecord(const zelTextGlyphRecord&) = default;
    zelTextGlyphRecord& operator=(const zelTextGlyphRecord&) = default;

    std::unique_ptr<zelTextGlyphRecord> Clone() const { return std::make_unique<zelTextGlyphRecord>(*this); }

    // int32 reserved, colour, int16 height, int32 x and y, the font
    // reference, int32 reserved, int16 code.
    virtual void WriteToBinStream(oBinStream& out) const;
    // The font is found in the current library, or made there. Codes of
    // streams before version 2.2 other than the current one are
    // double-byte characters of the legacy code page where above 255.
    virtual bool ReadFromBinStream(iBinStream& in);

    int32_t reserved1 = 0;
    zelColor color;
    int16_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    zelFont* font = nullptr;  // a library component, not owned
    int32_t reserved2 = 0;
    uint16_t code = 0;  // UTF-16, not a glyph index
};

} // namespace kvx
