// The element tree of one rebuilt MXML document, and the small text and
// lookup helpers the rebuilding passes share. Attribute values may hold a
// binding expression between two BindingMarker texts, which the document
// writer turns into MXML binding syntax.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class AS3ClassSource;
class AS3AbcFile;

// Wraps a binding expression inside an attribute value.
inline constexpr std::string_view BindingMarker = "@d@";
// The namespace of the MXML language of 2006 (Flex 2 and 3).
inline constexpr std::string_view kMxml2006Namespace = "http://www.adobe.com/2006/mxml";

class MxmlNode {
public:
    MxmlNode() = default;
    // Deep trees are freed without recursion.
    ~MxmlNode();
    MxmlNode(const MxmlNode&) = delete;
    MxmlNode& operator=(const MxmlNode&) = delete;

    void SetName(std::string prefix, std::string name);
    // prefix ":" name; the colon also when the prefix is empty.
    std::string GetQualifiedName() const;
    // Appends the attribute after the naming rules (color values as
    // "#" + eight hex digits, percentWidth as width with "%", ...).
    void AddAttribute(std::string_view name, std::string_view value);
    // The first value equal to oldValue becomes newValue; false when none is.
    bool ReplaceAttributeValue(std::string_view oldValue, std::string_view newValue);
    // Appends a child and returns it.
    MxmlNode& AddChild(std::unique_ptr<MxmlNode> child);

    std::string name;
    std::string prefix;
    // Entry i of both lists is one attribute; names may repeat.
    std::vector<std::string> attributeNames;
    std::vector<std::string> attributeValues;
    std::vector<std::unique_ptr<MxmlNode>> children;
};

// The first node in pre-order whose attribute names (inNames) or values hold
// the text; null for a null node or an empty text.
MxmlNode* FindNodeByAttribute(MxmlNode* node, std::string_view text, bool inNames);
// The element every class starts from: "mx:root" with the MXML namespace.
std::unique_ptr<MxmlNode> CreateRootNode();
// The position of the first entry of [first, end) equal to the text, else end.
size_t FindStringInList(const std::vector<std::string>& list, size_t first, size_t end, std::string_view text);
// With both "[" and "]" present, the first "[" and then the first "]" go.
std::string StripSquareBrackets(std::string_view text);
std::string RemoveDoubleQuotes(std::string_view text);
// The text read as a decimal integer the way strtol reads it (white space, a
// sign, digits), saturating at the 32-bit limits.
int LeadingInteger(std::string_view text);
// LeadingInteger of the text as eight lower-case hex digits of its 32-bit pattern.
std::string ColorToHex(std::string_view text);
// The first class, over the blocks in order and their classes in order,
// whose full name equals the text; null when none does.
const AS3ClassSource* FindClassByFullName(const std::vector<std::unique_ptr<AS3AbcFile>>& blocks,
                                          std::string_view fullName);

} // namespace kvx
