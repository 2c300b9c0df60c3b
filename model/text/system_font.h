// An installed font opened with FreeType at a size of 1020 units to the em,
// as Windows opened a font 1020 logical units high: outlines, advances and
// kerning come in 1/1020 of the text height. Nothing is hinted.
#pragma once

#include "model/geometry/points.h"

#include <cstdint>
#include <memory>
#include <string>

// One glyph's outline, contour by contour, in whole units with y growing
// upward (each coordinate's integer part, rounded toward minus infinity).
// Every contour starts with MoveTo and comes back to its start.
namespace kvx {

class GlyphOutlineSink {
public:
    virtual void MoveTo(IntPoint to) = 0;
    virtual void LineTo(IntPoint to) = 0;
    virtual void ConicTo(IntPoint control, IntPoint to) = 0;
    virtual void CubicTo(IntPoint control1, IntPoint control2, IntPoint to) = 0;

protected:
    ~GlyphOutlineSink() = default;
};

struct SystemFontMetrics {
    int32_t height = 0;  // ascent + descent
    int32_t ascent = 0;
    int32_t descent = 0;  // below the baseline, positive
    // The Windows character set the font is made for: 128 Shift-JIS,
    // 134 GB2312, 129 Hangul, 136 Big5, 130 Johab, else 0 (ANSI).
    uint8_t charSet = 0;
};

class SystemFont {
public:
    static constexpr int kEmUnits = 1020;

    // The face of a font file; null when FreeType cannot open it as a
    // scalable font.
    static std::unique_ptr<SystemFont> Load(const std::string& path, int index);
    ~SystemFont();
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    // The outline of a UTF-16 code; a code the font lacks gives the font's
    // missing-glyph outline. False when no outline can be made.
    bool Outline(char16_t code, GlyphOutlineSink& sink) const;
    // The advance width, rounded.
    int32_t Advance(char16_t code) const;
    // The kerning of the pair from the font's kerning table, rounded; 0
    // when it has none.
    int32_t Kerning(char16_t first, char16_t second) const;
    const SystemFontMetrics& Metrics() const { return metrics_; }
    const std::string& Path() const { return path_; }

private:
    struct Face;
    explicit SystemFont(std::unique_ptr<Face> face, std::string path);
    unsigned GlyphIndex(char16_t code) const;
    int32_t FromFontUnits(long value) const;

    std::unique_ptr<Face> face_;
    std::string path_;
    SystemFontMetrics metrics_;
};

} // namespace kvx
