// The HTML of an edit text read as a player reads it, into the blocks the
// edit-text layout places.
#include "model/text/edit_text_blocks.h"

#include "model/text/html_color.h"
#include "model/text/text.h"
#include "model/text/text_format.h"
#include "util/html_tokenizer.h"
#include "util/limits.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// Tab stops one TEXTFORMAT may set; players keep far fewer.
constexpr size_t kMostTabStops = 64;
// UTF-16 units kept of a face name, a link or its target.
constexpr size_t kMostNameUnits = 256;

// A decimal number after optional blanks, as far as it goes; none gives 0.
double DecimalAt(std::u16string_view text, size_t& at)
{
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
    const bool negative = at < text.size() && text[at] == u'-';
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) ++at;
    // While scale is 0 the digits belong to the whole part; the point sets it to 1 and each later
    // digit divides it by ten, so "12.75" adds 7 x 0.1 and 5 x 0.01 to 12. A second point ends the
    // number, and at is left on the character that stopped it, which the tab stop loop relies on.
    double value = 0, scale = 0;
    for (; at < text.size() && ((text[at] >= u'0' && text[at] <= u'9') || (text[at] == u'.' && scale == 0)); ++at) {
        if (text[at] == u'.') {
            scale = 1;
        } else if (scale == 0) {
            value = std::min(value * 10 + (text[at] - u'0'), 1e7);
        } else {
            scale /= 10;
            value += (text[at] - u'0') * scale;
        }
    }
    return negative ? -value : value;
}

// Pixels (points) as twips.
int64_t PixelTwips(double pixels)
{
    // At the clamp the product is 2e8, which still fits a 32-bit long, so lround cannot overflow.
    // 1.5 pixels give 30 twips.
    return int64_t(std::lround(std::clamp(pixels, -1e7, 1e7) * 20));
}

// Only a to z are folded, and only in value: upper must be passed in capitals.
bool IsNameOf(std::u16string_view value, std::u16string_view upper)
{
    if (value.size() != upper.size()) return false;
    for (size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i] >= u'a' && value[i] <= u'z' ? char16_t(value[i] - 32) : value[i];
        if (c != upper[i]) return false;
    }
    return true;
}

TextAlignment AlignmentOfValue(std::u16string_view value, TextAlignment otherwise)
{
    if (IsNameOf(value, u"LEFT")) return TextAlignment::kLeft;
    if (IsNameOf(value, u"CENTER")) return TextAlignment::kCenter;
    if (IsNameOf(value, u"RIGHT")) return TextAlignment::kRight;
    if (IsNameOf(value, u"JUSTIFY")) return TextAlignment::kJustify;
    return otherwise;
}

// Null tells a missing attribute from an empty one, which reads as the number 0. The pointer goes
// into the token, so it holds only until the token is filled again.
const std::u16string* FindAttribute(const HtmlToken& token, const char16_t* name)
{
    const auto found = token.attributes.find(name);
    return found == token.attributes.end() ? nullptr : &found->second;
}

// Walks the tokens once, keeping the state that tags change (stacks of fonts, formats and links,
// counters for bold, italic and underline, the alignment) apart from the blocks being built. Text
// takes a copy of that state when it arrives, so a closing tag affects only what follows. The
// bottom entry of each stack is never popped, which is why back() needs no check.
class PlayerHtmlReader {
public:
    PlayerHtmlReader(const zelText& text, FontChooser& fonts) : text_(text), fonts_(fonts)
    {
        base_ = EditTextFormat(text, fonts);
        const TextSpan& span = base_.spans.front();
        const zelDynaTextInfo& info = text.dynaInfo;
        const zelFont* own = info.HasFont() ? info.font : nullptr;
        Font initial{own ? text.MapFontName(own->GetWideFaceName()) : u"Times New Roman", span.size, span.color,
                     span.letterSpacing};
        fontStack_.push_back(std::move(initial));
        formats_.push_back(base_);
        alignment_ = base_.alignment;
    }

    // Gives at least one block, even for an empty text. The blocks are moved out, so a reader
    // serves for one call.
    std::vector<TextBlock> Read()
    {
        HtmlTokenizer tokenizer(text_.dynaInfo.initialText);
        HtmlToken token;
        while (tokenizer.NextToken(token)) {
            if (token.kind == HtmlToken::kTag)
                OnTag(token);
            else
                OnText(token.text);
        }
        if (blocks_.empty()) StartBlock();
        return std::move(blocks_);
    }

private:
    struct Link {
        std::u16string url;
        std::u16string target;
    };
    struct Font {
        std::u16string face;
        int32_t size = 0;  // twips
        zelColor color;
        int32_t letterSpacing = 0;
    };

    void OnTag(const HtmlToken& token)
    {
        const std::u16string& name = token.text;
        if (name == u"P") {
            // Back to the base first, so that a P without ALIGN, or with an unknown value, does
            // not keep the alignment of a P left open before it.
            alignment_ = base_.alignment;
            if (const auto* align = FindAttribute(token, u"ALIGN")) alignment_ = AlignmentOfValue(*align, alignment_);
            StartParagraph(false);
        } else if (name == u"/P" || name == u"/LI") {
            // The block is only closed here; the next paragraph, text or break starts another. Two
            // closed paragraphs in a row thus give two blocks, with no empty one between.
            open_ = false;
            alignment_ = base_.alignment;
        } else if (name == u"LI") {
            StartParagraph(true);
        } else if (name == u"BR" || name == u"BR/" || name == u"SBR" || name == u"SBR/") {
            LineBreak();
        } else if (name == u"TEXTFORMAT") {
            TextFormat(token);
        } else if (name == u"/TEXTFORMAT") {
            if (formats_.size() > 1) formats_.pop_back();
        } else if (name == u"FONT") {
            PushFont(token);
        } else if (name == u"/FONT") {
            if (fontStack_.size() > 1) fontStack_.pop_back();
        } else if (name == u"B" || name == u"/B") {
            // Counted rather than switched, so that in nested B tags the first closing one leaves
            // the text bold.
            bold_ += name[0] == u'/' ? -1 : 1;
        } else if (name == u"I" || name == u"/I") {
            italic_ += name[0] == u'/' ? -1 : 1;
        } else if (name == u"U" || name == u"/U") {
            underline_ += name[0] == u'/' ? -1 : 1;
        } else if (name == u"A") {
            const auto* url = FindAttribute(token, u"HREF");
            const auto* target = FindAttribute(token, u"TARGET");
            if (links_.size() < size_t(kvx::GetLimits().htmlTextNesting.load()))
                links_.push_back({url ? url->substr(0, kMostNameUnits) : std::u16string(),
                                  target ? target->substr(0, kMostNameUnits) : std::u16string()});
        } else if (name == u"/A") {
            if (links_.size() > 1) links_.pop_back();
        }
    }

    void OnText(const std::u16string& text)
    {
        size_t from = 0;
        // Runs one past the end so that the last piece is added as well. "a\r\nb" gives the span
        // a, one break (the \n is skipped) and the span b.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
            if (i > from) AddSpan(text.substr(from, i - from));
            if (i < text.size()) {
                if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
                LineBreak();
            }
            from = i + 1;
        }
    }

    void AddSpan(std::u16string text)
    {
        TextBlock& block = OpenBlock();
        const Font& font = fontStack_.back();
        TextSpan span = SpanFormat();
        span.text = std::move(text);
        span.letterSpacing = font.letterSpacing;
        span.underline = underline_ > 0;
        // The block's first span only holds its format until text comes.
        if (block.spans.size() == 1 && block.spans.front().text.empty()) {
            block.spans.front() = std::move(span);
        } else if (!Counted()) {
            // Past the cap the text is kept but takes the format of the span it joins.
            block.spans.back().text += span.text;
        } else {
            block.spans.push_back(std::move(span));
        }
    }

    // Players start a paragraph at each P and LI; an empty one just begun
    // (after a TEXTFORMAT, say) takes the new one's format instead.
    void StartParagraph(bool bullet)
    {
        // open_ is tested first because blocks_ may still be empty; once open_ is true there is a
        // block. Two P tags in a row give one block, while an empty P that was closed stays as a
        // blank paragraph.
        if (!open_ || !IsEmpty(blocks_.back())) StartBlock();
        TextBlock& block = blocks_.back();
        block.alignment = alignment_;
        block.bullet = bullet;
        open_ = true;
    }

    void LineBreak()
    {
        // Read before OpenBlock, which may start another block. A break inside an item gives the
        // next line a bullet too; one after the item's end does not.
        const bool bullet = open_ && blocks_.back().bullet;
        // With no paragraph open, the break first makes an empty block to end, so a BR at the very
        // start leaves a blank line above the text.
        OpenBlock();
        StartBlock();
        blocks_.back().bullet = bullet;
        open_ = true;
    }

    TextBlock& OpenBlock()
    {
        if (!open_ || blocks_.empty()) {
            StartBlock();
            open_ = true;
        }
        return blocks_.back();
    }

    void StartBlock()
    {
        // The first block is neither counted nor refused, so blocks_.back() is valid after the
        // first call whatever the cap. Later blocks past the cap are not made, and their text goes
        // on in the last one.
        if (!blocks_.empty() && !Counted()) return;
        TextBlock block = formats_.back();
        block.alignment = alignment_;
        block.spans.clear();
        block.spans.push_back(SpanFormat());
        blocks_.push_back(std::move(block));
    }

    // The font, size, colour and link the text now takes.
    TextSpan SpanFormat() const
    {
        const Font& font = fontStack_.back();
        TextSpan span;
        span.face = font.face;
        span.bold = bold_ > 0;
        span.italic = italic_ > 0;
        span.font = fonts_.Choose(span.face, span.bold, span.italic);
        span.size = std::max(font.size, 0);
        span.color = font.color;
        span.url = links_.back().url;
        span.target = links_.back().target;
        return span;
    }

    static bool IsEmpty(const TextBlock& block)
    {
        return std::all_of(block.spans.begin(), block.spans.end(), [](const TextSpan& s) { return s.text.empty(); });
    }

    void TextFormat(const HtmlToken& token)
    {
        // Starts from the enclosing format, so attributes the tag lacks are inherited.
        TextBlock format = formats_.back();
        const auto number = [&](const char16_t* name, int64_t& field) {
            if (const auto* value = FindAttribute(token, name)) {
                size_t at = 0;
                field = PixelTwips(DecimalAt(*value, at));
            }
        };
        number(u"LEFTMARGIN", format.leftMargin);
        number(u"RIGHTMARGIN", format.rightMargin);
        number(u"INDENT", format.indent);
        number(u"BLOCKINDENT", format.blockIndent);
        number(u"LEADING", format.leading);
        if (const auto* stops = FindAttribute(token, u"TABSTOPS")) {
            format.tabStops.clear();
            for (size_t at = 0; at < stops->size() && format.tabStops.size() < kMostTabStops; ++at) {
                const char16_t c = (*stops)[at];
                if (c == u'-' || c == u'+' || c == u'.' || (c >= u'0' && c <= u'9')) {
                    format.tabStops.push_back(PixelTwips(DecimalAt(*stops, at)));
                    // Steps back so that the loop's increment lands on the character that ended
                    // the number: in "10-20" the minus is then read as a sign and gives a stop of
                    // -400 twips. A comma is passed over by the increment alone.
                    if (at < stops->size() && (*stops)[at] != u',') --at;
                }
            }
            std::sort(format.tabStops.begin(), format.tabStops.end());
        }
        if (formats_.size() < size_t(kvx::GetLimits().htmlTextNesting.load())) formats_.push_back(format);
        // A paragraph begun but still empty takes the format.
        if (open_ && !blocks_.empty() && IsEmpty(blocks_.back())) {
            // Alignment and bullet are not touched: they belong to the P or LI already begun.
            // INDENT 10 just inside a P gives that paragraph an indent of 200 twips.
            TextBlock& block = blocks_.back();
            block.leftMargin = format.leftMargin;
            block.rightMargin = format.rightMargin;
            block.indent = format.indent;
            block.blockIndent = format.blockIndent;
            block.leading = format.leading;
            block.tabStops = format.tabStops;
        }
    }

    void PushFont(const HtmlToken& token)
    {
        Font font = fontStack_.back();
        if (const auto* face = FindAttribute(token, u"FACE")) font.face = text_.MapFontName(face->substr(0, kMostNameUnits));
        if (const auto* size = FindAttribute(token, u"SIZE")) {
            size_t at = 0;
            const bool relative = !size->empty() && ((*size)[0] == u'+' || (*size)[0] == u'-');
            const int64_t twips = PixelTwips(DecimalAt(*size, at));
            // A sign makes the size a change to the enclosing font's: at 240 twips, +2 gives 280
            // and -2 gives 200, while a plain 12 gives 240 whatever came before.
            font.size = int32_t(std::clamp<int64_t>(relative ? font.size + twips : twips, 0, INT16_MAX));
        }
        if (const auto* colour = FindAttribute(token, u"COLOR")) {
            // The parsed colour is made opaque, so the alpha of the enclosing font is put back
            // after it.
            const uint8_t alpha = font.color.a;
            font.color = OpaqueColor(ParseHtmlColor(*colour));
            font.color.a = alpha;
        }
        if (const auto* spacing = FindAttribute(token, u"LETTERSPACING")) {
            size_t at = 0;
            font.letterSpacing = int32_t(std::clamp<int64_t>(PixelTwips(DecimalAt(*spacing, at)), INT16_MIN, INT16_MAX));
        }
        if (fontStack_.size() < size_t(kvx::GetLimits().htmlTextNesting.load())) fontStack_.push_back(std::move(font));
    }

    // Each span and block counts against the cap of runs: past it text
    // joins the last span.
    bool Counted()
    {
        // Each call that returns true uses up one run, so it is made once per piece added. A plain
        // "a" followed by a bold "b" uses one: the first block and the text that fills its empty
        // span are free.
        if (runs_ >= kvx::GetLimits().htmlTextRuns.load()) return false;
        ++runs_;
        return true;
    }

    const zelText& text_;
    FontChooser& fonts_;
    TextBlock base_;
    std::vector<Font> fontStack_;
    // Starts with an empty link, which text outside any A takes.
    std::vector<Link> links_{Link{}};
    std::vector<TextBlock> formats_;
    TextAlignment alignment_ = TextAlignment::kLeft;
    int32_t bold_ = 0;
    int32_t italic_ = 0;
    int32_t underline_ = 0;
    std::vector<TextBlock> blocks_;
    bool open_ = false;  // the last block takes the text that comes
    uint32_t runs_ = 0;
};

} // namespace

std::vector<TextBlock> PlayerHtmlBlocks(const zelText& text, FontChooser& fonts)
{
    return PlayerHtmlReader(text, fonts).Read();
}

} // namespace kvx
