/*
 * Builds HTML start tags and escapes text for them and between them. Attribute names are
 * upper-cased before they are stored, so two spellings of one name share an entry. Values and
 * running text use the same entities, but only values have quotes escaped, and only running text
 * has repeated spaces kept.
 */
#include "model/text/html_tag.h"

namespace kvx {

namespace {

std::u16string Upper(std::u16string_view text)
{
    std::u16string out(text);
    // Only a to z change; other letters stay as they are.
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    return out;
}

// The entity of a markup character; empty for any other.
std::u16string_view Entity(char16_t c)
{
    switch (c) {
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    default: return {};
    }
}

} // namespace

HtmlTag::HtmlTag(std::u16string_view name) : name_(Upper(name)) {}

void HtmlTag::SetAttribute(std::u16string_view name, std::u16string_view value)
{
    attributes_[Upper(name)] = std::u16string(value);
}

std::u16string HtmlTag::GetText() const
{
    std::u16string text = u"<" + name_;
    for (const auto& [name, value] : attributes_) {
        text += u" " + name + u"=\"";
        for (const char16_t c : value) {
            if (c == u'"')
                text += u"&quot;";
            else if (const std::u16string_view entity = Entity(c); !entity.empty())
                text += entity;
            else
                text += c;
        }
        text += u'"';
    }
    return text + u">";
}

void HtmlEscapeText(std::u16string& output, std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Looks at the source, not the output: three spaces become one plain space and two
        // entities.
        if (c == u' ' && i > 0 && text[i - 1] == u' ')
            output += u"&nbsp;";
        else if (const std::u16string_view entity = Entity(c); !entity.empty())
            output += entity;
        else
            output += c;
    }
}

} // namespace kvx
