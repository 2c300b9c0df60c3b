#include "modify/engine/static_text_edit.h"

#include "model/text/layout_math.h"

#include <algorithm>
#include <optional>

namespace kvx {

namespace {

constexpr size_t kMaxGlyphsPerRecord = 255;  // the count is a byte

std::vector<std::u16string_view> SplitLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    return lines;
}

std::u16string LineText(const StaticTextLine& line)
{
    std::u16string text;
    for (const StaticTextGlyph& glyph : line.glyphs) text += glyph.character ? glyph.character : u'\uFFFF';
    return text;
}

// Where the pen stands after the glyph; a hostile advance stops at the edge
// of the range rather than wrapping around.
int32_t EndOf(const StaticTextGlyph& glyph) { return ClampToInt32(int64_t(glyph.x) + glyph.advance); }

// What the text puts between two baselines: its own first two lines' distance
// when it has two, else a line of its first style.
int32_t LineDistance(const StaticTextLayout& layout)
{
    const auto& lines = layout.lines;
    if (lines.size() >= 2 && lines[1].y > lines[0].y) return lines[1].y - lines[0].y;
    for (const StaticTextLine& line : lines)
        if (!line.glyphs.empty()) return line.glyphs.front().style.height * 6 / 5;
    return 288;
}

class Editor {
public:
    explicit Editor(const StaticTextLayout& layout) : layout_(layout) {}

    // The line with the old line's glyphs where they match and new ones in
    // between; `around` styles the characters of a line that had none.
    StaticTextLine EditLine(const StaticTextLine& old, std::u16string_view text, int32_t y,
                            const StaticTextStyle& around)
    {
        const std::u16string before = LineText(old);
        size_t prefix = 0;
        while (prefix < before.size() && prefix < text.size() && before[prefix] == text[prefix]) ++prefix;
        size_t suffix = 0;
        while (suffix < before.size() - prefix && suffix < text.size() - prefix &&
               before[before.size() - 1 - suffix] == text[text.size() - 1 - suffix])
            ++suffix;

        StaticTextLine line;
        line.y = y;
        line.glyphs.assign(old.glyphs.begin(), old.glyphs.begin() + ptrdiff_t(prefix));
        int32_t x = prefix ? EndOf(old.glyphs[prefix - 1]) : (old.glyphs.empty() ? 0 : old.glyphs.front().x);
        const StaticTextStyle style = prefix                ? old.glyphs[prefix - 1].style
                                      : !old.glyphs.empty() ? old.glyphs.front().style
                                                            : around;
        for (const char16_t character : text.substr(prefix, text.size() - prefix - suffix))
            x = Append(line, character, style, x);
        if (suffix) {
            const int64_t shift = int64_t(x) - old.glyphs[old.glyphs.size() - suffix].x;
            for (size_t i = old.glyphs.size() - suffix; i < old.glyphs.size(); ++i) {
                line.glyphs.push_back(old.glyphs[i]);
                line.glyphs.back().x = ClampToInt32(line.glyphs.back().x + shift);
            }
        }
        return line;
    }

    // A line the text did not have, starting where the line before starts.
    StaticTextLine NewLine(std::u16string_view text, int32_t x, int32_t y, const StaticTextStyle& style)
    {
        StaticTextLine line;
        line.y = y;
        for (const char16_t character : text) x = Append(line, character, style, x);
        return line;
    }

    std::map<uint16_t, std::u16string> missing;

private:
    int32_t Append(StaticTextLine& line, char16_t character, const StaticTextStyle& style, int32_t x)
    {
        const auto font = layout_.fonts.find(style.fontId);
        const int32_t index = font == layout_.fonts.end() ? -1 : font->second.GlyphOf(character);
        const std::optional<int32_t> advance = index < 0 ? std::nullopt : AdvanceOf(uint32_t(index), style);
        if (!advance) {
            std::u16string& lacking = missing[style.fontId];
            if (lacking.find(character) == std::u16string::npos) lacking += character;
            return x;
        }
        line.glyphs.push_back({character, uint32_t(index), x, *advance, style});
        return EndOf(line.glyphs.back());
    }

    // The font's advance, else that of the same glyph drawn elsewhere in the text.
    std::optional<int32_t> AdvanceOf(uint32_t index, const StaticTextStyle& style) const
    {
        if (const auto advance = layout_.fonts.at(style.fontId).AdvanceAt(index, style.height)) return advance;
        for (const StaticTextLine& line : layout_.lines)
            for (const StaticTextGlyph& glyph : line.glyphs)
                if (glyph.index == index && glyph.style.fontId == style.fontId && glyph.style.height == style.height)
                    return glyph.advance;
        return std::nullopt;
    }

    const StaticTextLayout& layout_;
};

uint8_t UnsignedBits(uint32_t value)
{
    uint8_t bits = 0;
    while (value >> bits) ++bits;
    return bits;
}

uint8_t SignedBits(int32_t value)
{
    return uint8_t(UnsignedBits(uint32_t(value < 0 ? ~value : value)) + 1);
}

// Places past what a record can hold stop at its edge.
int16_t Offset(int32_t twips)
{
    return int16_t(std::clamp<int32_t>(twips, INT16_MIN, INT16_MAX));
}

// The lines as text records: a record wherever the style or the pen's place
// changes, and at the start of each line.
DefineTextRecord WriteLines(const StaticTextLayout& layout, const std::vector<StaticTextLine>& lines)
{
    DefineTextRecord out = layout.record;
    out.records.clear();
    std::optional<StaticTextStyle> current;
    for (const StaticTextLine& line : lines) {
        bool lineStart = true;
        int32_t pen = 0;
        for (const StaticTextGlyph& glyph : line.glyphs) {
            if (lineStart || glyph.style != *current || glyph.x != pen ||
                out.records.back().glyphs.size() == kMaxGlyphsPerRecord) {
                TextRecord record;
                if (!current || glyph.style.fontId != current->fontId || glyph.style.height != current->height) {
                    record.fontId = glyph.style.fontId;
                    record.height = glyph.style.height;
                }
                if (!current || glyph.style.color != current->color) record.color = glyph.style.color;
                if (lineStart) record.yOffset = Offset(line.y);
                if (lineStart || glyph.x != pen) record.xOffset = Offset(glyph.x);
                out.records.push_back(std::move(record));
            }
            out.records.back().glyphs.push_back({glyph.index, glyph.advance});
            out.glyphBits = std::max(out.glyphBits, UnsignedBits(glyph.index));
            out.advanceBits = std::max(out.advanceBits, SignedBits(glyph.advance));
            // The bounds grow to hold what was added; a glyph reaches about its
            // height above the baseline and a quarter below.
            out.bounds.xmin = std::min(out.bounds.xmin, glyph.x);
            out.bounds.xmax = std::max(out.bounds.xmax, EndOf(glyph));
            out.bounds.ymin = std::min(out.bounds.ymin, line.y - glyph.style.height);
            out.bounds.ymax = std::max(out.bounds.ymax, line.y + glyph.style.height / 4);
            pen = EndOf(glyph);
            current = glyph.style;
            lineStart = false;
        }
    }
    return out;
}

} // namespace

StaticTextEdit EditStaticText(const StaticTextLayout& layout, std::u16string_view text)
{
    const std::vector<StaticTextLine>& old = layout.lines;
    // A text of no glyphs gives nothing to keep.
    if (old.empty()) return {layout.record, {{0, std::u16string(text)}}};
    const std::vector<std::u16string_view> wanted = SplitLines(text);
    std::vector<std::u16string> oldTexts;
    for (const StaticTextLine& line : old) oldTexts.push_back(LineText(line));

    // Lines kept whole at the start and at the end; those between pair up in order.
    size_t prefix = 0;
    while (prefix < old.size() && prefix < wanted.size() && oldTexts[prefix] == wanted[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < old.size() - prefix && suffix < wanted.size() - prefix &&
           oldTexts[old.size() - 1 - suffix] == wanted[wanted.size() - 1 - suffix])
        ++suffix;
    const size_t oldMiddle = old.size() - prefix - suffix;
    const size_t newMiddle = wanted.size() - prefix - suffix;
    const int32_t distance = LineDistance(layout);

    // The style of the text's first glyph, then of the last glyph written.
    StaticTextStyle around;
    for (const StaticTextLine& line : old)
        if (!line.glyphs.empty()) {
            around = line.glyphs.front().style;
            break;
        }
    Editor editor(layout);
    std::vector<StaticTextLine> lines;
    int64_t shift = 0;
    for (size_t i = 0; i < wanted.size(); ++i) {
        const bool inMiddle = i >= prefix && i < prefix + newMiddle;
        if (inMiddle && i - prefix >= oldMiddle) {
            const StaticTextLine& before = lines.empty() ? old.front() : lines.back();
            const int32_t x = before.glyphs.empty() ? 0 : before.glyphs.front().x;
            // A line added before all others takes the first line's place.
            lines.push_back(editor.NewLine(wanted[i], x, lines.empty() ? before.y : ClampToInt32(int64_t(before.y) + distance), around));
            shift += distance;
        } else {
            if (i == prefix + newMiddle && newMiddle < oldMiddle) shift -= int64_t(oldMiddle - newMiddle) * distance;
            const size_t oldIndex = i < prefix + newMiddle ? i : i - newMiddle + oldMiddle;
            lines.push_back(editor.EditLine(old[oldIndex], wanted[i], ClampToInt32(old[oldIndex].y + shift), around));
        }
        if (!lines.back().glyphs.empty()) around = lines.back().glyphs.back().style;
    }
    return {WriteLines(layout, lines), std::move(editor.missing)};
}

} // namespace kvx
