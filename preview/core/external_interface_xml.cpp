/*
 * Writes function calls and their typed values as XML text and reads such text back. Values become
 * XML as soon as they are added to an array or a call, so changing the object afterwards has no
 * effect on it. For a received call, SetRequest comes first; GetName and ParseArguments then parse
 * the stored request separately, and the name is kept once found.
 */
#include "preview/core/external_interface_xml.h"

#include "preview/core/xml_document.h"
#include "util/string_util.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <strings.h>

namespace kvx::XML_FUNC {

namespace {

bool NameIs(const std::string& name, const char* wanted) { return strcasecmp(name.c_str(), wanted) == 0; }

// The program's own calls write numbers in hexadecimal (CXmlNumber), which
// the native player panels read back; the movies' decimal numbers as before.
int32_t ReadNumber(std::string_view text)
{
    // Text without the prefix and at least one more character is read as decimal, so "0x" alone
    // gives 0.
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return ReadDecimal(text);
    uint32_t value = 0;
    for (const char c : text.substr(2)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        // Stops before a shift would push out the top digit. Eight digits fit, and "0xffffffff"
        // gives -1, which is how CXmlNumber writes it.
        if (digit < 0 || value > 0x0FFFFFFF) break;
        value = value << 4 | uint32_t(digit);
    }
    return int32_t(value);
}

// An element with an unlisted name yields the argument as constructed. For true and false the kind
// also stays as constructed, and just the flag is set.
CXmlArgument ReadArgument(const CXmlNodeWrapper& node)
{
    CXmlArgument argument;
    const std::string name = node.GetName();
    if (NameIs(name, "number")) {
        argument.kind = VT_INT;
        argument.number = ReadNumber(node.GetText());
    } else if (NameIs(name, "true") || NameIs(name, "false")) {
        argument.boolean = NameIs(name, "true");
    } else if (NameIs(name, "string")) {
        argument.kind = VT_BSTR;
        argument.text = node.GetText();
    } else if (NameIs(name, "array")) {
        argument.kind = VT_ARRAY;
        for (int i = 0, n = node.NumNodes(); i < n; ++i) {
            // Array items are wrapped: the child is the property, and its first node is the value.
            const CXmlNodeWrapper value = node.GetNode(i).GetNode(0);
            const std::string kind = value.GetName();
            if (NameIs(kind, "number")) {
                // The kind collects a flag per type found. Numbers and strings go to separate
                // lists, so a position counts within its own list.
                argument.kind |= VT_INT;
                argument.numbers.push_back(ReadNumber(value.GetText()));
            } else if (NameIs(kind, "string")) {
                argument.kind |= VT_BSTR;
                argument.strings.push_back(value.GetText());
            }
        }
    }
    return argument;
}

} // namespace

// Reads up to the first character that isn't a digit: "12.5" gives 12, and empty text gives 0.
int32_t ReadDecimal(std::string_view text)
{
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++at;
    int64_t value = 0;
    // One above the largest int32_t, so that -2147483648 can be reached. Capping at each digit
    // keeps long input from overflowing; the positive side is cut to 2147483647 at the end.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(limit, value * 10 + (text[at] - '0'));
    if (negative)
        return int32_t(-value);
    return int32_t(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

std::string CXmlString::ToXml() const { return "<string>" + EscapeMarkup(text_) + "</string>"; }

std::string CXmlNumber::ToXml() const
{
    // Eight digits and the terminator are the most that is written. Negative values appear in
    // two's complement: -1 becomes ffffffff.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%x", uint32_t(value_));
    return std::string("<number>0x") + digits + "</number>";
}

// Works on the text without parsing XML: the number tags are removed and the rest is read as
// decimal. The special reply is compared as a whole, ignoring case.
int32_t CXmlNumber::ParseReply(const std::string& reply)
{
    if (NameIs(reply, "<undifine>"))
        return 0;
    std::string rest = reply;
    ReplaceAll(rest, "<number>", "");
    ReplaceAll(rest, "</number>", "");
    return ReadDecimal(rest);
}

// The index returned is also the property id that ToXml writes.
int CXmlArray::AddItem(const CXmlObject& item)
{
    items_.push_back(item.ToXml());
    return int(items_.size()) - 1;
}

std::string CXmlArray::ToXml() const
{
    std::string xml = "<array>";
    for (size_t i = 0; i < items_.size(); ++i)
        xml += "<property id=\"" + std::to_string(i) + "\">" + items_[i] + "</property>";
    return xml + "</array>";
}

// The old items go first, so a reply that doesn't load leaves the array empty. New items are
// stored as XML text, the same form AddItem keeps.
void CXmlArray::ParseReply(const std::string& reply)
{
    items_.clear();
    CXmlDocumentWrapper document;
    if (!document.LoadXml(reply))
        return;
    // The property ids are not read: position is what counts.
    const CXmlNodeWrapper root = document.AsNode();
    for (int i = 0, n = root.NumNodes(); i < n; ++i)
        items_.push_back(root.GetNode(i).GetNode(0).GetXml());
}

// Parses the stored item again at each call. On failure the caller's text is left as it was.
bool CXmlArray::GetItemText(int index, std::string& text) const
{
    if (index < 0 || index >= ItemCount())
        return false;
    CXmlDocumentWrapper document;
    if (!document.LoadXml(items_[size_t(index)]))
        return false;
    const CXmlNodeWrapper value = document.AsNode().GetNode(0);
    if (!value.IsValid())
        return false;
    text = value.GetText();
    return true;
}

int CXmlFuncDesc::AddArgument(const CXmlObject& argument)
{
    arguments_.push_back(argument.ToXml());
    return int(arguments_.size()) - 1;
}

std::string CXmlFuncDesc::ToXml() const
{
    std::string xml = "<invoke name=\"" + name_ + "\" returntype=\"" + returnType_ + "\"><arguments>";
    for (const std::string& argument : arguments_)
        xml += argument;
    return xml + "</arguments></invoke>";
}

// A new request drops the name read from the one before, so a record reused
// for several requests never reports a stale name.
void CXmlFuncDesc::SetRequest(std::string request)
{
    request_ = std::move(request);
    name_.clear();
}

// Parses the request at the first call and keeps the name. While no name is found, each call
// parses again. The reference is to the member, which SetRequest clears.
const std::string& CXmlFuncDesc::GetName()
{
    if (!name_.empty() || request_.empty())
        return name_;
    CXmlDocumentWrapper document;
    if (document.LoadXml(request_))
        name_ = document.AsNode().GetValue("name");
    return name_;
}

// A request that doesn't load gives an empty list and also returns true, so the result doesn't
// tell the two apart.
bool CXmlFuncDesc::ParseArguments(CXmlArgumentList& arguments) const
{
    arguments.clear();
    CXmlDocumentWrapper document;
    if (!document.LoadXml(request_))
        return true;
    const CXmlNodeWrapper list = document.AsNode().FindNode("arguments");
    for (int i = 0, n = list.NumNodes(); i < n; ++i)
        arguments.push_back(ReadArgument(list.GetNode(i)));
    return true;
}

} // namespace kvx::XML_FUNC
