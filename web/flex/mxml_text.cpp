/*
 * Rewrites MXML as plain text, before and after the XML writer has produced the document.
 * RewriteBindingAttributes walks the finished document tag by tag and passes each quoted attribute
 * value to RewriteAttributeValue, which turns marker pairs into braces. InsertXmlLists adds its
 * elements after the first "<mx:" tag and borrows the XML writer for escaping and tinyxml2 for
 * checking fragments. The functions keep no state between calls, and each returns a new string.
 */
#include "web/flex/mxml_text.h"

#include "exportkit/xml_element.h"
#include "exportkit/xml_writer.h"
#include "web/flex/mxml_node.h"

#include <tinyxml2.h>

namespace kvx {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kCDataStart = "<![CDATA[";
constexpr std::string_view kCDataEnd = "]]>";

// The number of binding markers in the text.
size_t CountMarkers(std::string_view text)
{
    // The search resumes behind each whole marker, so overlapping ones count once: "@d@d@" holds
    // one marker, not two.
    size_t count = 0;
    for (size_t pos = text.find(BindingMarker); pos != std::string_view::npos;
         pos = text.find(BindingMarker, pos + BindingMarker.size()))
        ++count;
    return count;
}

// One attribute value as the writer escaped it, without its double quotes,
// to its text in the rewritten document, with its quotes.
std::string RewriteAttributeValue(std::string_view value)
{
    // Exactly two markers, one at each end, mean the whole value is a single binding. More
    // markers, or text around them, take the brace path below, and a lone marker leaves the value
    // as it was.
    const size_t markers = CountMarkers(value);
    if (markers == 2 && value.size() >= 2 * BindingMarker.size() && value.starts_with(BindingMarker) &&
        value.ends_with(BindingMarker)) {
        // Inside apostrophes a double quote may stand as itself; an apostrophe stays an entity.
        const std::string plain = ReplaceAllText(value, "&quot;", "\"");
        // Escaping has to come first, because it finds the expression by its markers and
        // QuoteBindings removes them. The added double quotes are the neighbours that
        // QuoteBindings overwrites with apostrophes.
        return QuoteBindings(EscapeBindingText("\"" + plain + "\""));
    }
    std::string out = "\"";
    bool open = false;
    size_t pos = 0;
    // Markers alternate between opening and closing: a @d@x@d@ b becomes "a {x} b". With three
    // markers, the third is copied unchanged by the append after the loop.
    for (size_t found = value.find(BindingMarker); found != std::string_view::npos && markers >= 2;
         found = value.find(BindingMarker, pos)) {
        // Only paired markers: an odd last one stays as it is.
        if (!open && CountMarkers(value.substr(found)) < 2) break;
        out.append(value.substr(pos, found - pos));
        out += open ? "}" : "{";
        open = !open;
        pos = found + BindingMarker.size();
    }
    out.append(value.substr(pos));
    out += "\"";
    return out;
}

bool IsWellFormedFragment(const std::string& xml)
{
    // The wrapper element gives the parser a root, so an empty text also passes; parsed alone it
    // would be an empty document, which tinyxml2 reports as an error.
    tinyxml2::XMLDocument document;
    const std::string wrapped = "<fragment>" + xml + "</fragment>";
    return document.Parse(wrapped.c_str(), wrapped.size()) == tinyxml2::XML_SUCCESS;
}

std::string EscapedAttribute(std::string_view value)
{
    // The element writer's escapes, taken from the one line it writes.
    XmlElement element("a");
    element.SetAttribute("v", value);
    std::string out;
    WriteXml(element, {}, out);
    // The value lies between the first and the last double quote of the written element, since
    // quotes inside it are escaped.
    const size_t start = out.find('"') + 1;
    return out.substr(start, out.rfind('"') - start);
}

std::string EscapedText(std::string_view text)
{
    XmlElement element("a");
    element.AddText(text);
    std::string out;
    WriteXml(element, {}, out);
    const size_t start = out.find('>') + 1;
    return out.substr(start, out.rfind("</a>") - start);
}

} // namespace

std::string ReplaceAllText(std::string_view text, std::string_view search, std::string_view replacement)
{
    // An empty search text would match at the same position forever.
    if (search.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    for (size_t found = text.find(search); found != std::string_view::npos; found = text.find(search, pos)) {
        out.append(text.substr(pos, found - pos));
        out.append(replacement);
        // Continuing behind the match in the source means replacements are not searched again, so
        // replacing "a" with "aa" ends.
        pos = found + search.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string UnescapeHtmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char next = text[i + 1];
        switch (next) {
        case 't': out.push_back('\t'); break;
        case 'n': out.push_back('\n'); break;
        case '"': out.push_back('"'); break;
        case '\'': out.push_back('\''); break;
        default:
            // Both characters are consumed here, so the second of two backslashes starts no
            // escape: two backslashes followed by n stay as they are.
            out.push_back('\\');
            out.push_back(next);
            break;
        }
        ++i;
    }
    return out;
}

std::string EscapeBindingText(std::string_view text)
{
    std::string out;
    size_t pos = 0;
    size_t open = text.find(BindingMarker);
    while (open != std::string_view::npos) {
        const size_t inner = open + BindingMarker.size();
        const size_t close = text.find(BindingMarker, inner);
        if (close == std::string_view::npos) break;
        // This copies the opening marker too, as the markers must survive for QuoteBindings. Text
        // outside a pair is left alone, and so is "&", which keeps existing entities from being
        // escaped twice.
        out.append(text.substr(pos, inner - pos));
        out += ReplaceAllText(ReplaceAllText(text.substr(inner, close - inner), "<", "&lt;"), ">", "&gt;");
        out.append(BindingMarker);
        pos = close + BindingMarker.size();
        open = text.find(BindingMarker, pos);
    }
    out.append(text.substr(pos));
    return out;
}

std::string QuoteBindings(std::string_view text)
{
    std::string out(text);
    for (size_t first = out.find(BindingMarker); first != std::string::npos;) {
        // A marker at the very start has no character before it to replace.
        const size_t from = first == 0 ? 0 : first - 1;
        out.replace(from, first - from + BindingMarker.size(), "'{");
        const size_t second = out.find(BindingMarker, from + 2);
        if (second == std::string::npos) break;
        // A closing marker at the very end has no character after it, so the length is cut to what
        // is left.
        const size_t length = std::min(out.size() - second, BindingMarker.size() + 1);
        out.replace(second, length, "}'");
        first = out.find(BindingMarker, second + 2);
    }
    return out;
}

std::string NormalizeLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        // A CR at the end of the text also gets its LF. Existing CR LF pairs and lone LFs stay, so
        // a second run changes nothing.
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) out.push_back('\n');
    }
    return out;
}

std::string RewriteBindingAttributes(std::string_view document)
{
    std::string out;
    out.reserve(document.size());
    size_t pos = 0;
    while (pos < document.size()) {
        const size_t tag = document.find('<', pos);
        if (tag == std::string_view::npos) break;
        out.append(document.substr(pos, tag - pos));
        std::string_view rest = document.substr(tag);
        // CDATA sections and the declaration pass unchanged.
        const std::string_view end = rest.starts_with(kCDataStart) ? kCDataEnd : rest.starts_with("<?") ? "?>" : ">";
        size_t tagEnd = rest.find(end);
        // Without a closing sequence, the section runs to the end of the document.
        tagEnd = tagEnd == std::string_view::npos ? rest.size() : tagEnd + end.size();
        if (end != ">") {
            out.append(rest.substr(0, tagEnd));
            pos = tag + tagEnd;
            continue;
        }
        // A start tag: the writer quotes every value with " and escapes " inside it.
        const std::string_view tagText = rest.substr(0, tagEnd);
        size_t at = 0;
        for (size_t open = tagText.find("=\""); open != std::string_view::npos; open = tagText.find("=\"", at)) {
            const size_t close = tagText.find('"', open + 2);
            if (close == std::string_view::npos) break;
            // The copy ends with the equals sign and leaves out the opening quote, because
            // RewriteAttributeValue returns the value with quotes of its own, double or single.
            out.append(tagText.substr(at, open + 1 - at));
            out += RewriteAttributeValue(tagText.substr(open + 2, close - open - 2));
            at = close + 1;
        }
        out.append(tagText.substr(at));
        pos = tag + tagEnd;
    }
    if (pos < document.size()) out.append(document.substr(pos));
    return out;
}

std::string InsertXmlLists(std::string_view document, const std::vector<XmlListDecl>& lists)
{
    const size_t tag = document.find("<mx:");
    if (tag == std::string_view::npos) return std::string(document);
    const size_t close = document.find('>', tag);
    if (close == std::string_view::npos) return std::string(document);
    std::string block;
    for (const XmlListDecl& list : lists) {
        // Backslash-escaped quotes become plain ones before the check, since an attribute written
        // as id=\"1\" would not parse.
        const std::string xml = ReplaceAllText(list.xml, "\\\"", "\"");
        block += "    <mx:XMLList id=\"" + EscapedAttribute(list.id) + "\">";
        block += kLineEnd;
        block += "        " + (IsWellFormedFragment(xml) ? xml : EscapedText(xml));
        block += kLineEnd;
        block += "    </mx:XMLList>";
        block += kLineEnd;
    }
    size_t insertAt = close + 1;
    // Skipping the line end puts the block on its own lines. When the tag has none after it, the
    // block starts directly behind the ">".
    if (document.substr(insertAt).starts_with(kLineEnd)) insertAt += kLineEnd.size();
    std::string out(document);
    out.insert(insertAt, block);
    return out;
}

} // namespace kvx
