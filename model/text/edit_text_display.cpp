#include "model/text/edit_text_display.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/text/device_font.h"
#include "model/text/edit_text_blocks.h"
#include "model/text/font.h"
#include "model/text/layout_math.h"
#include "model/text/system_font.h"
#include "model/text/text.h"
#include "util/utf.h"

#include <algorithm>

namespace kvx {

namespace {

// A text without a font of its own shows in the player's default format.
constexpr char16_t kDefaultFace[] = u"Times New Roman";
constexpr int32_t kDefaultSize = 240;
// A list item's text stands this far in from its margin, its bullet half
// way (twips).
constexpr int64_t kBulletIndent = 720;
constexpr char16_t kBullet = u'\u2022';

struct Character {
    char16_t code;
    size_t span;
    int64_t advance;
};

// Outlines of its own only when the text asks for them and its font has some.
bool UsesDeviceFont(const zelDynaTextInfo& info)
{
    const zelFont* font = info.HasFont() ? info.font : nullptr;
    return !info.UseOutlines() || !font || (font->CodeTable().empty() && font->ImportedShapes().empty());
}

TextAlignment AlignmentOfEditText(uint8_t alignment)
{
    switch (alignment) {
    case 1: return TextAlignment::kRight;
    case 2: return TextAlignment::kCenter;
    case 3: return TextAlignment::kJustify;
    default: return TextAlignment::kLeft;
    }
}

// A carriage return, a line feed or the pair of them ends a line.
std::vector<TextBlock> PlainBlocks(const zelText& text, FontChooser& fonts)
{
    const TextBlock block = EditTextFormat(text, fonts);
    std::vector<TextBlock> blocks{block};
    const std::u16string& initial = text.dynaInfo.initialText;
    for (size_t i = 0; i < initial.size(); ++i) {
        const char16_t code = initial[i];
        if (code != u'\r' && code != u'\n') {
            blocks.back().spans.front().text += code;
            continue;
        }
        if (code == u'\r' && i + 1 < initial.size() && initial[i + 1] == u'\n') ++i;
        blocks.push_back(block);
    }
    return blocks;
}

// The advance in ems: the font's own where it brings the glyph, else the installed face's.
double MeasureOf(zelFont& font, char16_t code)
{
    if (font.OwnGlyphShape(code)) return double(font.OwnAdvance(code)) / (1024.0 * std::max(font.glyphScaleDivisor, 1));
    return double(font.GetAdvance(code, 0)) / SystemFont::kEmUnits;
}

std::vector<Character> CharactersOf(const TextBlock& block, bool password)
{
    std::vector<Character> characters;
    for (size_t s = 0; s < block.spans.size(); ++s) {
        const TextSpan& span = block.spans[s];
        for (char16_t code : span.text) {
            if (password) code = u'*';
            // Tabs take the room of a space where no tab stops are set; the font has no glyph for them.
            const char16_t measured = code == u'\t' ? u' ' : code;
            const double measure = MeasureOf(*span.font, measured) * span.size;
            const int64_t advance = int64_t(measure) + span.letterSpacing;
            characters.push_back({code, s, std::max<int64_t>(advance, 0)});
        }
    }
    return characters;
}

bool IsSpace(char16_t code)
{
    return code == u' ' || code == u'\t';
}

// A character's advance where it starts `at` twips into its line: a tab
// goes on to the first tab stop past that.
int64_t AdvanceAt(const TextBlock& block, const Character& c, int64_t at)
{
    if (c.code != u'\t' || block.tabStops.empty()) return c.advance;
    const auto stop = std::upper_bound(block.tabStops.begin(), block.tabStops.end(), at);
    return stop == block.tabStops.end() ? c.advance : *stop - at;
}

// [begin, end) of each line: without wrapping one line; with it the line
// breaks after its last space or hyphen that fits, or inside a word that
// fills the whole line, which always keeps one character.
std::vector<std::pair<size_t, size_t>> BreakLines(const TextBlock& block, const std::vector<Character>& characters,
                                                  bool wrap, int64_t width)
{
    std::vector<std::pair<size_t, size_t>> lines;
    size_t begin = 0;
    do {
        size_t end = characters.size();
        if (wrap) {
            const int64_t start = lines.empty() ? block.indent : 0;
            const int64_t room = width - start;
            int64_t used = 0;
            size_t afterBreak = begin;
            for (size_t i = begin; i < characters.size(); ++i) {
                const Character& c = characters[i];
                const int64_t advance = AdvanceAt(block, c, start + used);
                // Spaces hang past the edge: they never push a word down.
                if (!IsSpace(c.code) && used + advance > room && i > begin) {
                    end = afterBreak > begin ? afterBreak : i;
                    break;
                }
                used += advance;
                if (IsBreakCode(c.code) || c.code == u'\t') afterBreak = i + 1;
            }
        }
        lines.emplace_back(begin, end);
        begin = end;
    } while (begin < characters.size());
    return lines;
}

struct LineMetrics {
    int64_t ascent = 0;
    int64_t descent = 0;
};

LineMetrics MetricsOf(const TextSpan& span)
{
    const SystemFontMetrics& metrics = span.font->GetTextMetrics();
    return {int64_t(metrics.ascent) * span.size / SystemFont::kEmUnits,
            int64_t(metrics.descent) * span.size / SystemFont::kEmUnits};
}

// Underlines lie this share of the size below the baseline, as thick as
// this share of it, and never thinner than a pixel.
constexpr int64_t kUnderlineOffsetPerMille = 80;
constexpr int64_t kUnderlineThicknessPerMille = 50;

class Placer {
public:
    Placer(const zelText& text, EditTextDisplay& display)
        : box_(text.bounds), display_(display), wrap_(text.dynaInfo.IsWordWrap()),
          autoSize_(text.dynaInfo.IsAutoSize()), password_(text.dynaInfo.IsPassword())
    {
        box_.Normalize();
        top_ = int64_t(box_.top) + kInnerMargin;
    }

    // False once the lines have left the box.
    bool Place(const TextBlock& block)
    {
        const std::vector<Character> characters = CharactersOf(block, password_);
        const int64_t margin = int64_t(box_.left) + kInnerMargin + block.leftMargin;
        const int64_t left = margin + block.blockIndent + (block.bullet ? kBulletIndent : 0);
        const int64_t right = int64_t(box_.right) - kInnerMargin - block.rightMargin;
        const auto lines = BreakLines(block, characters, wrap_, right - left);
        for (size_t l = 0; l < lines.size(); ++l) {
            if (!autoSize_ && top_ >= box_.bottom) {
                display_.overflows = true;
                return false;
            }
            const Line line{lines[l].first, lines[l].second, left, l == 0 ? block.indent : 0, right,
                            l + 1 == lines.size()};
            const int64_t baseline = PlaceLine(block, characters, line);
            if (l == 0 && block.bullet) {
                const TextSpan& span = block.spans.front();
                display_.glyphs.emplace_back(uint16_t(kBullet), span.font, span.color,
                                             ClampToInt32(margin + block.blockIndent + kBulletIndent / 2),
                                             ClampToInt32(baseline), int16_t(std::min<int32_t>(span.size, INT16_MAX)));
            }
        }
        return true;
    }

private:
    struct Line {
        size_t begin, end;
        int64_t left;    // where lines start, the indent aside
        int64_t indent;  // the first line's
        int64_t right;
        bool last;       // of its paragraph: never justified
    };

    // The advances of the line's characters as placed, and where its ink ends.
    std::vector<int64_t> Advances(const TextBlock& block, const std::vector<Character>& characters, const Line& line,
                                  int64_t& inked) const
    {
        std::vector<int64_t> advances;
        int64_t width = line.indent;
        inked = line.indent;
        for (size_t i = line.begin; i < line.end; ++i) {
            advances.push_back(AdvanceAt(block, characters[i], width));
            width += advances.back();
            if (!IsSpace(characters[i].code)) inked = width;
        }
        return advances;
    }

    // Justified: the room left shared out among the spaces before the last ink.
    static void Justify(const std::vector<Character>& characters, const Line& line, int64_t room,
                        std::vector<int64_t>& advances)
    {
        size_t lastInk = line.begin;
        for (size_t i = line.begin; i < line.end; ++i)
            if (!IsSpace(characters[i].code)) lastInk = i;
        std::vector<size_t> spaces;
        for (size_t i = line.begin; i < lastInk; ++i)
            if (characters[i].code == u' ') spaces.push_back(i - line.begin);
        if (spaces.empty() || room <= 0) return;
        const int64_t each = room / int64_t(spaces.size());
        int64_t rest = room % int64_t(spaces.size());
        for (const size_t at : spaces) advances[at] += each + (rest-- > 0 ? 1 : 0);
    }

    // The baseline of the line placed.
    int64_t PlaceLine(const TextBlock& block, const std::vector<Character>& characters, const Line& line)
    {
        // An empty line is as high as the format it would be typed in.
        LineMetrics metrics = MetricsOf(block.spans[line.begin < characters.size() ? characters[line.begin].span
                                                                                   : block.spans.size() - 1]);
        for (size_t i = line.begin; i < line.end; ++i) {
            const LineMetrics m = MetricsOf(block.spans[characters[i].span]);
            metrics.ascent = std::max(metrics.ascent, m.ascent);
            metrics.descent = std::max(metrics.descent, m.descent);
        }
        int64_t inked = 0;
        std::vector<int64_t> advances = Advances(block, characters, line, inked);
        const int64_t start = line.left + line.indent;
        int64_t x = start;
        if (block.alignment == TextAlignment::kRight) x = line.right - (inked - line.indent);
        if (block.alignment == TextAlignment::kCenter) x = start + (line.right - start - (inked - line.indent)) / 2;
        if (block.alignment == TextAlignment::kJustify && !line.last)
            Justify(characters, line, line.right - line.left - inked, advances);
        const int64_t baseline = top_ + metrics.ascent;
        if (x < box_.left || x + inked - line.indent > box_.right || baseline + metrics.descent > box_.bottom)
            display_.overflows = display_.overflows || !autoSize_;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Character& c = characters[i];
            if (!autoSize_ && x >= box_.right) break;
            const TextSpan& span = block.spans[c.span];
            if (!IsSpace(c.code))
                display_.glyphs.emplace_back(uint16_t(c.code), span.font, span.color, ClampToInt32(x),
                                             ClampToInt32(baseline), int16_t(std::min<int32_t>(span.size, INT16_MAX)));
            const int64_t advance = advances[i - line.begin];
            if (span.underline) Underline(span, x, x + advance, baseline);
            x += advance;
        }
        top_ = baseline + metrics.descent + block.leading;
        return baseline;
    }

    // Underlines join across the characters of underlined spans of one colour.
    void Underline(const TextSpan& span, int64_t from, int64_t to, int64_t baseline)
    {
        const int32_t y = ClampToInt32(baseline + span.size * kUnderlineOffsetPerMille / 1000);
        const int32_t thickness = int32_t(std::max<int64_t>(20, span.size * kUnderlineThicknessPerMille / 1000));
        auto& lines = display_.underlines;
        if (!lines.empty() && lines.back().right == ClampToInt32(from) && lines.back().y == y &&
            lines.back().thickness == thickness && lines.back().color == span.color) {
            lines.back().right = ClampToInt32(to);
            return;
        }
        lines.push_back({ClampToInt32(from), ClampToInt32(to), y, thickness, span.color});
    }

    Rect box_;
    EditTextDisplay& display_;
    bool wrap_;
    bool autoSize_;
    bool password_;
    int64_t top_ = 0;
};

} // namespace

zelFont* FontChooser::Choose(const std::u16string& face, bool bold, bool italic)
{
    auto key = std::make_tuple(face, bold, italic);
    if (const auto known = fonts_.find(key); known != fonts_.end()) return known->second;
    std::string name = WideToUtf8String(face);
    if (device_) {
        // The library's font of the installed family: one not installed
        // would draw with the model's stand-in face instead.
        const std::string family = DeviceFontFamily(WideToNativeUtf8(face), bold, italic);
        if (!family.empty()) name = family;
    }
    zelFont* font = zelDataKeeper::Instance().Library().GetOrCreateFont(name, bold, italic);
    fonts_.emplace(std::move(key), font);
    return font;
}

TextBlock EditTextFormat(const zelText& text, FontChooser& fonts)
{
    const zelDynaTextInfo& info = text.dynaInfo;
    const zelFont* own = info.HasFont() ? info.font : nullptr;
    TextSpan format;
    format.face = text.MapFontName(own ? own->GetWideFaceName() : kDefaultFace);
    format.bold = own && own->bold;
    format.italic = own && own->italic;
    format.font = fonts.Choose(format.face, format.bold, format.italic);
    format.size = own ? info.fontHeight : kDefaultSize;
    format.color = info.textColor;
    TextBlock block;
    block.alignment = AlignmentOfEditText(info.alignment);
    block.leftMargin = info.leftMargin;
    block.rightMargin = info.rightMargin;
    block.indent = info.indent;
    block.leading = info.leading;
    block.spans.push_back(format);
    return block;
}

EditTextDisplay LayOutEditText(const zelText& text)
{
    EditTextDisplay display;
    if (text.kind != zelText::kDynamic) return display;
    FontChooser fonts(UsesDeviceFont(text.dynaInfo));
    const std::vector<TextBlock> blocks =
        text.dynaInfo.IsHtml() ? PlayerHtmlBlocks(text, fonts) : PlainBlocks(text, fonts);
    Placer placer(text, display);
    for (const TextBlock& block : blocks)
        if (!placer.Place(block)) break;
    return display;
}

} // namespace kvx
