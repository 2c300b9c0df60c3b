/*
 * Walks the tokens of a dynamic text's HTML and appends paragraphs and runs to the text. Tags
 * change state, namely the font and link stacks and the style counters, or start a line; text
 * tokens turn the current state into a format and a run. Read puts the text's own font and an
 * empty link on the stacks before the first token, because the handlers read the tops unchecked.
 * Nothing resets the stacks, counters and run count, so each text needs a fresh reader.
 */
#include "model/text/html_text_reader.h"

#include "model/text/font.h"
#include "model/text/html_color.h"
#include "model/text/text.h"
#include "util/html_tokenizer.h"
#include "util/limits.h"

#include <algorithm>
#include <cstdint>

namespace kvx {

namespace {

// Faces, URLs and targets are cut to this many units.
constexpr size_t kLongestName = 256;

std::u16string Cut(std::u16string_view text)
{
    return std::u16string(text.substr(0, kLongestName));
}

std::u16string Attribute(const HtmlToken& token, const char16_t* name)
{
    const auto found = token.attributes.find(name);
    return found == token.attributes.end() ? std::u16string() : Cut(found->second);
}

// Digits after optional blanks and a sign, as far as they go; none give 0.
int32_t LeadingNumber(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    int64_t value = 0;
    // Capped at each digit, so a long number stays at INT32_MAX and the 64-bit product cannot
    // overflow.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), INT32_MAX);
    return int32_t(negative ? -value : value);
}

int32_t Twips(int32_t points)
{
    return int32_t(std::clamp<int64_t>(int64_t(points) * 20, INT32_MIN, INT32_MAX));
}

} // namespace

template <typename Record>
void HtmlTextReader::Stack<Record>::Push(Record record)
{
    if (records.size() < size_t(kvx::GetLimits().htmlTextNesting.load()))
        records.push_back(std::move(record));
    else
        ++uncounted;
}

template <typename Record>
void HtmlTextReader::Stack<Record>::Pop()
{
    // Uncounted entries are the innermost, so they go first and end tags stay paired with their
    // start tags. With a cap of 2, three nested FONT tags store one entry and count two; the first
    // two end tags lower the count and the third removes the entry.
    if (uncounted > 0)
        --uncounted;
    else if (records.size() > 1)
        records.pop_back();
}

bool HtmlTextReader::Read(zelText& text)
{
    const zelDynaTextInfo& info = text.dynaInfo;
    if (text.kind != zelText::kDynamic || !info.IsHtml()) return false;
    text_ = &text;
    base_ = CTextFormat(u"Times New Roman", 256, 0, 0, 0, 0, 0, {}, {});
    FontRecord initial{u"Times New Roman", 12, 0};
    if (info.HasFont() && info.font) {
        initial.face = Cut(info.font->GetWideFaceName());
        // The height is in twips, 20 to the point, so 240 gives 12.
        initial.size = info.fontHeight / 20;
        base_.fontName = text.MapFontName(initial.face);
        base_.size = info.fontHeight;
        base_.bold = info.font->bold;
        base_.italic = info.font->italic;
    }
    if (info.HasTextColor()) initial.color = base_.color = RichTextColor(info.textColor);
    fonts_.Push(std::move(initial));
    links_.Push({});

    HtmlTokenizer tokenizer(info.initialText);
    HtmlToken token;
    while (tokenizer.NextToken(token)) {
        if (token.kind == HtmlToken::kTag)
            OnTag(token);
        else
            OnText(std::move(token.text));
    }
    // A text without any tokens still ends up with one line.
    if (text.paragraphs.empty()) AddLine(0);
    return true;
}

void HtmlTextReader::OnTag(const HtmlToken& token)
{
    const std::u16string& name = token.text;
    if (name == u"FONT") {
        // Starts from a copy of the font around it, so attributes the tag lacks are inherited.
        FontRecord font = fonts_.Top();
        if (token.attributes.count(u"FACE")) font.face = Attribute(token, u"FACE");
        if (token.attributes.count(u"SIZE")) font.size = LeadingNumber(token.attributes.at(u"SIZE"));
        if (token.attributes.count(u"COLOR")) font.color = ParseHtmlColor(token.attributes.at(u"COLOR"));
        fonts_.Push(std::move(font));
    } else if (name == u"/FONT") {
        fonts_.Pop();
    } else if (name == u"B" || name == u"/B") {
        // Counted, so text inside two B tags needs two end tags before it is plain again.
        bold_ += name[0] == u'/' ? -1 : 1;
    } else if (name == u"I" || name == u"/I") {
        italic_ += name[0] == u'/' ? -1 : 1;
    } else if (name == u"U" || name == u"/U") {
        underline_ += name[0] == u'/' ? -1 : 1;
    } else if (name == u"A") {
        links_.Push({Attribute(token, u"HREF"), Attribute(token, u"TARGET")});
    } else if (name == u"/A") {
        links_.Pop();
    } else if (name == u"P") {
        const auto align = token.attributes.find(u"ALIGN");
        int32_t alignment = LastAlignment();
        // Without ALIGN the line takes the alignment of the one before; a value other than CENTER
        // or RIGHT gives 0, left.
        if (align != token.attributes.end())
            alignment = align->second == u"CENTER" ? 1 : align->second == u"RIGHT" ? 2 : 0;
        AddLine(alignment);
    } else if (name == u"SBR/" || name == u"SBR") {
        AddLine(LastAlignment());
    }
}

void HtmlTextReader::OnText(std::u16string text)
{
    if (text_->paragraphs.empty()) AddLine(0);
    const FontRecord& font = fonts_.Top();
    const LinkRecord& link = links_.Top();
    // Kept in the member because AddLine uses it: the empty run of the next line has the format of
    // the last text read, not of tags seen since.
    base_ = CTextFormat(text_->MapFontName(font.face), Twips(font.size), font.color, bold_ > 0 ? 1 : 0,
                        italic_ > 0 ? 1 : 0, 0, 0, link.url, link.target);
    CParagraph& line = *text_->paragraphs.back();
    // Past the run limit text is appended to the line's last run, so it is kept but takes that
    // run's format and link.
    if (!RunsLeft() && line.GetLastRun()) {
        line.GetLastRun()->text += text;
        return;
    }
    line.AddRun(std::make_unique<CTextRun>(base_, std::move(text)));
    ++runs_;
}

void HtmlTextReader::AddLine(int32_t alignment)
{
    // The first line is added even past the limit, since OnText needs a last paragraph to write
    // to.
    if (!RunsLeft() && !text_->paragraphs.empty()) return;
    const zelDynaTextInfo& info = text_->dynaInfo;
    auto line =
        std::make_unique<CParagraph>(&text_->editBase, 1, alignment, 0, info.leftMargin, info.rightMargin, info.indent);
    line->AddRun(std::make_unique<CTextRun>(base_, std::u16string()));
    // The empty run counts too, so a long series of bare P tags also reaches the limit.
    ++runs_;
    text_->paragraphs.push_back(std::move(line));
}

int32_t HtmlTextReader::LastAlignment() const
{
    return text_->paragraphs.empty() ? 0 : text_->paragraphs.back()->alignment;
}

bool HtmlTextReader::RunsLeft() const
{
    return runs_ < kvx::GetLimits().htmlTextRuns.load();
}

} // namespace kvx
