/*
 * Splits HTML text into tags and decoded text runs, one token per call, moving a position forward
 * through a view of the caller's text. A tag's body goes first to the name reader and then to the
 * attribute reader, which skips the name itself. The text behind the view must outlive the
 * tokenizer.
 */
#include "util/html_tokenizer.h"

#include "util/string_util.h"

namespace kvx {

namespace {

// A line break is not a blank here, so it stays part of a name.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string Upper(std::u16string_view s)
{
    std::u16string out(s);
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return out;
}

} // namespace

bool HtmlTokenizer::NextToken(HtmlToken& token)
{
    token = HtmlToken();
    if (pos_ >= text_.size()) return false;
    if (text_[pos_] == u'<') {
        const size_t close = text_.find(u'>', pos_ + 1);
        // The position stays at the "<", so further calls return false as well.
        if (close == std::u16string_view::npos) return false;
        const std::u16string_view body = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        token.kind = HtmlToken::kTag;
        // An end tag keeps its slash: "</p>" gives "/P".
        token.text = ReadTagName(body);
        ReadAttributes(body, token.attributes);
        return true;
    }
    size_t end = text_.find(u'<', pos_);
    if (end == std::u16string_view::npos) end = text_.size();
    token.kind = HtmlToken::kText;
    token.text = std::u16string(text_.substr(pos_, end - pos_));
    pos_ = end;
    // This order is what the edit-text records expect: "&amp;lt;" stays "&lt;".
    ReplaceAllW(token.text, u"&lt;", u"<");
    ReplaceAllW(token.text, u"&gt;", u">");
    ReplaceAllW(token.text, u"&nbsp;", u" ");
    ReplaceAllW(token.text, u"&amp;", u"&");
    return true;
}

std::u16string HtmlTokenizer::ReadTagName(std::u16string_view body)
{
    size_t end = 0;
    while (end < body.size() && !IsBlank(body[end])) ++end;
    return Upper(body.substr(0, end));
}

// For FONT SIZE = "12" bold, the map receives SIZE with 12; bold has no "=" and is dropped.
void HtmlTokenizer::ReadAttributes(std::u16string_view body, std::map<std::u16string, std::u16string>& attributes)
{
    size_t i = 0;
    while (i < body.size() && !IsBlank(body[i])) ++i;
    while (i < body.size()) {
        while (i < body.size() && IsBlank(body[i])) ++i;
        const size_t nameStart = i;
        while (i < body.size() && !IsBlank(body[i]) && body[i] != u'=') ++i;
        const std::u16string_view name = body.substr(nameStart, i - nameStart);
        while (i < body.size() && IsBlank(body[i])) ++i;
        // The position already stands on the next name, so the loop simply goes on from there.
        if (i >= body.size() || body[i] != u'=') {
            if (name.empty() && i < body.size()) ++i;  // never stand still
            continue;
        }
        ++i;
        while (i < body.size() && IsBlank(body[i])) ++i;
        if (i >= body.size() || (body[i] != u'"' && body[i] != u'\'')) {
            // A name without a quoted value is dropped with its bare value.
            while (i < body.size() && !IsBlank(body[i])) ++i;
            continue;
        }
        const char16_t quote = body[i++];
        const size_t valueStart = i;
        while (i < body.size() && body[i] != quote) ++i;
        std::u16string value(body.substr(valueStart, i - valueStart));
        // A value whose closing quote is missing runs to the end of the body, with no quote to
        // step over.
        if (i < body.size()) ++i;
        // Writers escape the quote and markup characters of values.
        ReplaceAllW(value, u"&lt;", u"<");
        ReplaceAllW(value, u"&gt;", u">");
        ReplaceAllW(value, u"&quot;", u"\"");
        ReplaceAllW(value, u"&apos;", u"'");
        // Decoded last, so "&amp;quot;" ends as "&quot;" and not as a quote.
        ReplaceAllW(value, u"&amp;", u"&");
        if (!name.empty()) attributes.emplace(Upper(name), std::move(value));
    }
}

} // namespace kvx
