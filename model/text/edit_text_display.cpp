#include "model/text/edit_text_display.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/text/device_font.h"
#include "model/text/font.h"
#include "model/text/html_text_reader.h"
#include "model/text/layout_math.h"
#include "model/text/system_font.h"
#include "model/text/text.h"
#include "util/utf.h"

#include <map>
#include <tuple>

namespace kvx {

namespace {

// A text without a font of its own shows in the player's default format.
constexpr char16_t kDefaultFace[] = u"Times New Roman";
constexpr int32_t kDefaultSize = 240;

enum class Alignment { kLeft, kCenter, kRight };

// A stretch of characters in one font, size and colour.
struct Span {
    std::u16string text;
    zelFont* font = nullptr;
    int32_t size = 0;
    zelColor color;
    int32_t letterSpacing = 0;
};

// A hard paragraph: what a line break or a paragraph of the HTML starts.
struct Block {
    Alignment alignment = Alignment::kLeft;
    int64_t leftMargin = 0;
    int64_t rightMargin = 0;
    int64_t indent = 0;
    std::vector<Span> spans;  // never empty: an empty line keeps its format
};

struct Character {
    char16_t code;
    size_t span;
    int64_t advance;
};

// The fonts the text is drawn with, found once per face and style.
class FontChooser {
public:
    explicit FontChooser(bool device) : device_(device) {}

    zelFont* Choose(const std::u16string& face, bool bold, bool italic)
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

private:
    bool device_;
    std::map<std::tuple<std::u16string, bool, bool>, zelFont*> fonts_;
};

// Outlines of its own only when the text asks for them and its font has some.
bool UsesDeviceFont(const zelDynaTextInfo& info)
{
    const zelFont* font = info.HasFont() ? info.font : nullptr;
    return !info.UseOutlines() || !font || (font->CodeTable().empty() && font->ImportedShapes().empty());
}

Alignment AlignmentOfEditText(uint8_t alignment)
{
    return alignment == 1 ? Alignment::kRight : alignment == 2 ? Alignment::kCenter : Alignment::kLeft;
}

Alignment AlignmentOfLine(int32_t alignment)
{
    return alignment == 1 ? Alignment::kCenter : alignment == 2 ? Alignment::kRight : Alignment::kLeft;
}

// A carriage return, a line feed or the pair of them ends a line.
std::vector<Block> PlainBlocks(const zelText& text, FontChooser& fonts)
{
    const zelDynaTextInfo& info = text.dynaInfo;
    const zelFont* own = info.HasFont() ? info.font : nullptr;
    Span format;
    format.font = fonts.Choose(text.MapFontName(own ? own->GetWideFaceName() : kDefaultFace), own && own->bold,
                               own && own->italic);
    format.size = own ? info.fontHeight : kDefaultSize;
    format.color = info.textColor;
    Block block;
    block.alignment = AlignmentOfEditText(info.alignment);
    block.leftMargin = info.leftMargin;
    block.rightMargin = info.rightMargin;
    block.indent = info.indent;
    block.spans.push_back(format);

    std::vector<Block> blocks{block};
    const std::u16string& initial = info.initialText;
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

std::vector<Block> HtmlBlocks(const zelText& text, FontChooser& fonts)
{
    // The HTML reader fills the lines of a text: a scratch one keeps the
    // character as it was.
    zelText scratch;
    scratch.kind = zelText::kDynamic;
    scratch.dynaInfo = text.dynaInfo;
    scratch.fontSubstitutions = text.fontSubstitutions;
    HtmlTextReader().Read(scratch);
    const uint8_t alpha = text.dynaInfo.HasTextColor() ? text.dynaInfo.textColor.a : 255;
    std::vector<Block> blocks;
    for (const auto& line : scratch.paragraphs) {
        Block block;
        block.alignment = AlignmentOfLine(line->alignment);
        block.leftMargin = line->leftMargin;
        block.rightMargin = line->rightMargin;
        block.indent = line->indent;
        for (const auto& run : line->runs) {
            const CTextFormat& format = run->format;
            Span span;
            span.text = run->text;
            span.font = fonts.Choose(format.fontName, format.bold == 1, format.italic == 1);
            span.size = std::max(format.size, 0);
            span.color = OpaqueColor(format.color);
            span.color.a = alpha;
            span.letterSpacing = format.letterSpacing;
            block.spans.push_back(std::move(span));
        }
        if (!block.spans.empty()) blocks.push_back(std::move(block));
    }
    return blocks;
}

// The advance in ems: the font's own where it brings the glyph, else the installed face's.
double MeasureOf(zelFont& font, char16_t code)
{
    if (font.OwnGlyphShape(code)) return double(font.OwnAdvance(code)) / (1024.0 * std::max(font.glyphScaleDivisor, 1));
    return double(font.GetAdvance(code, 0)) / SystemFont::kEmUnits;
}

std::vector<Character> CharactersOf(const Block& block, bool password)
{
    std::vector<Character> characters;
    for (size_t s = 0; s < block.spans.size(); ++s) {
        const Span& span = block.spans[s];
        for (char16_t code : span.text) {
            if (password) code = u'*';
            // Tabs take the room of a space; the font has no glyph for them.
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

// [begin, end) of each line: without wrapping one line; with it the line
// breaks after its last space or hyphen that fits, or inside a word that
// fills the whole line, which always keeps one character.
std::vector<std::pair<size_t, size_t>> BreakLines(const std::vector<Character>& characters, bool wrap,
                                                  int64_t firstWidth, int64_t width)
{
    std::vector<std::pair<size_t, size_t>> lines;
    size_t begin = 0;
    do {
        size_t end = characters.size();
        if (wrap) {
            const int64_t room = lines.empty() ? firstWidth : width;
            int64_t used = 0;
            size_t afterBreak = begin;
            for (size_t i = begin; i < characters.size(); ++i) {
                const Character& c = characters[i];
                // Spaces hang past the edge: they never push a word down.
                if (!IsSpace(c.code) && used + c.advance > room && i > begin) {
                    end = afterBreak > begin ? afterBreak : i;
                    break;
                }
                used += c.advance;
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

LineMetrics MetricsOf(const Span& span)
{
    const SystemFontMetrics& metrics = span.font->GetTextMetrics();
    return {int64_t(metrics.ascent) * span.size / SystemFont::kEmUnits,
            int64_t(metrics.descent) * span.size / SystemFont::kEmUnits};
}

class Placer {
public:
    Placer(const zelText& text, EditTextDisplay& display)
        : box_(text.bounds), display_(display), wrap_(text.dynaInfo.IsWordWrap()),
          autoSize_(text.dynaInfo.IsAutoSize()), password_(text.dynaInfo.IsPassword()),
          leading_(text.dynaInfo.leading)
    {
        box_.Normalize();
        top_ = int64_t(box_.top) + kInnerMargin;
    }

    // False once the lines have left the box.
    bool Place(const Block& block)
    {
        const std::vector<Character> characters = CharactersOf(block, password_);
        const int64_t left = int64_t(box_.left) + kInnerMargin + block.leftMargin;
        const int64_t right = int64_t(box_.right) - kInnerMargin - block.rightMargin;
        const auto lines = BreakLines(characters, wrap_, right - left - block.indent, right - left);
        for (size_t l = 0; l < lines.size(); ++l) {
            if (!autoSize_ && top_ >= box_.bottom) {
                display_.overflows = true;
                return false;
            }
            const auto [begin, end] = lines[l];
            const int64_t start = left + (l == 0 ? block.indent : 0);
            PlaceLine(block, characters, begin, end, start, right);
        }
        return true;
    }

private:
    void PlaceLine(const Block& block, const std::vector<Character>& characters, size_t begin, size_t end,
                   int64_t start, int64_t right)
    {
        // An empty line is as high as the format it would be typed in.
        LineMetrics line = MetricsOf(block.spans[begin < characters.size() ? characters[begin].span
                                                                            : block.spans.size() - 1]);
        int64_t width = 0, inked = 0;
        for (size_t i = begin; i < end; ++i) {
            const LineMetrics metrics = MetricsOf(block.spans[characters[i].span]);
            line.ascent = std::max(line.ascent, metrics.ascent);
            line.descent = std::max(line.descent, metrics.descent);
            width += characters[i].advance;
            if (!IsSpace(characters[i].code)) inked = width;
        }
        int64_t x = start;
        if (block.alignment == Alignment::kRight) x = right - inked;
        if (block.alignment == Alignment::kCenter) x = start + (right - start - inked) / 2;
        const int64_t baseline = top_ + line.ascent;
        if (x < box_.left || x + inked > box_.right || baseline + line.descent > box_.bottom)
            display_.overflows = display_.overflows || !autoSize_;
        for (size_t i = begin; i < end; ++i) {
            const Character& c = characters[i];
            if (!autoSize_ && x >= box_.right) break;
            if (!IsSpace(c.code)) {
                const Span& span = block.spans[c.span];
                display_.glyphs.emplace_back(uint16_t(c.code), span.font, span.color, ClampToInt32(x),
                                             ClampToInt32(baseline), int16_t(std::min<int32_t>(span.size, INT16_MAX)));
            }
            x += c.advance;
        }
        top_ = baseline + line.descent + leading_;
    }

    Rect box_;
    EditTextDisplay& display_;
    bool wrap_;
    bool autoSize_;
    bool password_;
    int64_t leading_;
    int64_t top_ = 0;
};

} // namespace

EditTextDisplay LayOutEditText(const zelText& text)
{
    EditTextDisplay display;
    if (text.kind != zelText::kDynamic) return display;
    FontChooser fonts(UsesDeviceFont(text.dynaInfo));
    const std::vector<Block> blocks = text.dynaInfo.IsHtml() ? HtmlBlocks(text, fonts) : PlainBlocks(text, fonts);
    Placer placer(text, display);
    for (const Block& block : blocks)
        if (!placer.Place(block)) break;
    return display;
}

} // namespace kvx
