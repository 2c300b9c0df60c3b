/*
 * Serializes an element tree into UTF-8 text. WriteXml collects the optional byte order mark, the
 * declaration and the elements in a buffer of its own and hands it over only on success, so a bad
 * name deep in the tree leaves the caller's output untouched. Writer walks the tree with a stack
 * of open elements instead of recursion and decides for each element whether it fits on one line
 * or opens a block. Text and attribute values are decoded, filtered, escaped and encoded one
 * character at a time, with the context choosing the entities.
 */
#include "exportkit/xml_writer.h"

#include "exportkit/xml_element.h"
#include "util/utf.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace kvx {

namespace {

constexpr std::string_view kXmlLineEnd = "\r\n";

enum class Context { Text, Attribute, CData };

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsNameStartChar(char32_t c)
{
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c)
{
    return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        // The shift binds tighter than the |, so the lead byte is 0xC0 with the top bits added:
        // U+00E9 gives C3 A9.
        out.push_back(char(0xC0 | c >> 6));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | c >> 12));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | c >> 18));
        out.push_back(char(0x80 | (c >> 12 & 0x3F)));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// The entity of a character that cannot stand as itself, or null.
const char* EntityOf(char32_t c, Context context)
{
    // A reader does not expand entities inside CDATA, so an entity there would show up as literal
    // text.
    if (context == Context::CData) return nullptr;
    switch (c) {
    case '"': return "&quot;";
    case '\'': return "&apos;";
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    // A reader turns a plain CR or CR LF into a single LF; written as entities, both characters
    // come back unchanged.
    case '\r': return "&#xD;";
    case '\n': return "&#xA;";
    case '\t': return context == Context::Attribute ? "&#x9;" : nullptr;
    default: return nullptr;
    }
}

void AppendEscaped(std::string& out, std::string_view text, Context context)
{
    // The loop has no step of its own: NextCodePoint moves pos, so the continue below drops a
    // character without stalling.
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        if (!IsXmlChar(c)) continue;
        if (const char* entity = EntityOf(c, context)) out += entity;
        else AppendUtf8(out, c);
    }
}

void AppendCData(std::string& out, std::string_view text)
{
    std::string content;
    // Filtering comes before the search for "]]>", because dropping a character can bring the
    // three together, as when a control character stood between "]]" and ">".
    AppendEscaped(content, text, Context::CData);
    // "]]>" would end the section: the ">" goes into a section of its own.
    out += "<![CDATA[";
    for (size_t start = 0;;) {
        const size_t end = content.find("]]>", start);
        if (end == std::string::npos) {
            out.append(content, start);
            break;
        }
        // The current section keeps the two brackets and the next one begins with the ">": a]]>b
        // becomes one section holding a]] and another holding >b.
        out.append(content, start, end + 2 - start);
        out += "]]><![CDATA[";
        start = end + 2;
    }
    out += "]]>";
}

// CDATA counts as text here, and an element without children passes too, so callers also ask
// WritesContent to tell an empty element from one with text.
bool TextOnly(const XmlElement& element)
{
    return std::none_of(element.Children().begin(), element.Children().end(),
                        [](const XmlNode& node) { return node.kind == XmlNode::Kind::Element; });
}

// Empty text nodes leave an element empty; a CDATA section never does.
bool WritesContent(const XmlElement& element)
{
    return std::any_of(element.Children().begin(), element.Children().end(), [](const XmlNode& node) {
        return node.kind == XmlNode::Kind::Element || node.kind == XmlNode::Kind::CData || !node.text.empty();
    });
}

// A valid name in standard UTF-8 (the program's surrogate pairs joined).
std::string NameText(std::string_view name)
{
    std::string out;
    for (size_t pos = 0; pos < name.size();) AppendUtf8(out, NextCodePoint(name, pos));
    return out;
}

void AppendInline(std::string& out, const XmlNode& node)
{
    if (node.kind == XmlNode::Kind::CData) AppendCData(out, node.text);
    else AppendEscaped(out, node.text, Context::Text);
}

// Keeps references to the options and the output, so both must outlive it. When Write returns
// false the output already holds part of the document and has to be discarded.
class Writer {
public:
    Writer(const XmlWriteOptions& options, std::string& out) : options_(options), out_(out) {}

    bool Write(const XmlElement& root)
    {
        // Each open element and the index of its next child.
        std::vector<std::pair<const XmlElement*, size_t>> open;
        if (!OpenTag(root, 0)) return false;
        // OpenTag has already finished an empty or text-only element, closing tag included, so
        // only a block goes on the stack.
        if (!IsBlock(root)) return true;
        open.emplace_back(&root, 0);
        while (!open.empty()) {
            // These names refer into the stack, and the emplace_back below may reallocate it. The
            // child index is therefore advanced before the push, and neither name is used after
            // it.
            auto& [element, next] = open.back();
            // The count includes the element itself: with just the root open it is 1, so the
            // root's children get one tab and its closing tag none.
            const size_t depth = open.size();
            if (next == element->Children().size()) {
                Indent(depth - 1);
                out_ += "</" + NameText(element->Name()) + ">";
                out_ += kXmlLineEnd;
                open.pop_back();
                continue;
            }
            const XmlNode& node = element->Children()[next++];
            if (node.kind != XmlNode::Kind::Element) {
                // Text beside child elements gets a line of its own, so tabs and a line end
                // surround it in the output.
                Indent(depth);
                AppendInline(out_, node);
                out_ += kXmlLineEnd;
            } else {
                if (!OpenTag(*node.element, depth)) return false;
                if (IsBlock(*node.element)) open.emplace_back(node.element.get(), 0);
            }
        }
        return true;
    }

    const std::string& Error() const { return error_; }

private:
    // An element whose children stand on lines of their own.
    static bool IsBlock(const XmlElement& element) { return WritesContent(element) && !TextOnly(element); }

    void Indent(size_t depth) { out_.append(depth, '\t'); }

    bool CheckName(const std::string& name, const char* what)
    {
        if (IsXmlName(name)) return true;
        error_ = std::string("invalid XML ") + what + " name \"" + DisplayText(name) + "\"";
        return false;
    }

    // The start tag; for an empty or text-only element the whole element and its line end.
    bool OpenTag(const XmlElement& element, size_t depth)
    {
        if (!CheckName(element.Name(), "element")) return false;
        // A copy, so that sorting leaves the element's own order alone. The sort compares bytes,
        // which puts upper-case names before lower-case ones.
        auto attributes = element.Attributes();
        if (options_.sortAttributes)
            std::stable_sort(attributes.begin(), attributes.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        Indent(depth);
        const std::string name = NameText(element.Name());
        out_ += "<" + name;
        for (const auto& [attribute, value] : attributes) {
            if (!CheckName(attribute, "attribute")) return false;
            out_ += " " + NameText(attribute) + "=\"";
            AppendEscaped(out_, value, Context::Attribute);
            out_ += "\"";
        }
        if (!WritesContent(element)) {
            out_ += "/>";
            out_ += kXmlLineEnd;
        } else if (TextOnly(element)) {
            out_ += ">";
            for (const XmlNode& node : element.Children()) AppendInline(out_, node);
            out_ += "</" + name + ">";
            out_ += kXmlLineEnd;
        } else {
            out_ += ">";
            out_ += kXmlLineEnd;
        }
        return true;
    }

    const XmlWriteOptions& options_;
    std::string& out_;
    std::string error_;
};

} // namespace

bool IsXmlName(std::string_view name)
{
    if (name.empty()) return false;
    for (size_t pos = 0; pos < name.size();) {
        const size_t start = pos;
        const char32_t c = NextCodePoint(name, pos);
        // U+FFFD from one byte stands for a byte that is no UTF-8.
        if (c == 0xFFFD && pos - start == 1) return false;
        // A digit, "-" or "." may follow the first character but not be it: a1 passes, 1a fails.
        if (start == 0 ? !IsNameStartChar(c) : !IsNameChar(c)) return false;
    }
    return true;
}

bool WriteXml(const XmlElement& root, const XmlWriteOptions& options, std::string& out, std::string* error)
{
    std::string text;
    if (options.byteOrderMark) text += "\xEF\xBB\xBF";
    if (options.declaration) {
        text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        text += kXmlLineEnd;
    }
    Writer writer(options, text);
    if (!writer.Write(root)) {
        if (error) *error = writer.Error();
        return false;
    }
    // A large document is not copied: the text becomes the output when
    // there is nothing before it.
    if (out.empty())
        out = std::move(text);
    else
        out += text;
    return true;
}

} // namespace kvx
