/*
 * Holds the element tree of a rebuilt class, together with the text helpers used to fill and
 * search it. A node owns its children and keeps its attributes as two parallel lists. AddAttribute
 * converts some values on the way in, so later searches and replacements compare against the
 * converted text. Walks over the tree use a list of pending nodes instead of recursion, so a deep
 * tree cannot exhaust the call stack.
 */
#include "web/flex/mxml_node.h"

#include "as3/abc_file.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace kvx {

namespace {

bool EndsWithDigit(std::string_view text)
{
    // The cast matters because isdigit is undefined for negative char values, which bytes above
    // 127 can be.
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.back()));
}

} // namespace

MxmlNode::~MxmlNode()
{
    // Children of the nodes being freed are moved here first, so no
    // destructor call runs deeper than one level.
    std::vector<std::unique_ptr<MxmlNode>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<MxmlNode> node = std::move(pending.back());
        pending.pop_back();
        // The children leave before the node is freed at the end of this pass, so its own
        // destructor finds an empty list.
        for (auto& child : node->children) pending.push_back(std::move(child));
        node->children.clear();
    }
}

void MxmlNode::SetName(std::string newPrefix, std::string newName)
{
    prefix = std::move(newPrefix);
    name = std::move(newName);
}

std::string MxmlNode::GetQualifiedName() const
{
    return prefix + ":" + name;
}

// Stores the attribute in MXML spelling. For example, percentWidth "100" becomes width "100%",
// while "{w}" stays as it is because it does not end in a digit; columns "c" becomes "{c}".
void MxmlNode::AddAttribute(std::string_view attribute, std::string_view value)
{
    std::string storedName(attribute);
    std::string storedValue(value);
    if (attribute == "color" || attribute == "selectedColor" || attribute == "backgroundColor") {
        storedValue = "#" + kvx::ColorToHex(value);
    } else if (attribute == "percentHeight" || attribute == "percentWidth") {
        storedName = attribute == "percentHeight" ? "height" : "width";
        if (EndsWithDigit(value)) storedValue += "%";
    } else if (attribute == "columns") {
        storedValue = "{" + storedValue + "}";
    } else if (attribute == "fillColors") {
        storedValue = kvx::RemoveDoubleQuotes(value);
    } else if (attribute == "dataProvider") {
        // The markers become part of the stored value, so looking for the bare value no longer
        // finds it.
        storedValue = std::string(BindingMarker) + storedValue + std::string(BindingMarker);
    }
    attributeNames.push_back(std::move(storedName));
    attributeValues.push_back(std::move(storedValue));
}

// Changes the first equal value and stops, so later duplicates keep theirs. The new value is
// stored as given, without the conversions of AddAttribute.
bool MxmlNode::ReplaceAttributeValue(std::string_view oldValue, std::string_view newValue)
{
    for (std::string& value : attributeValues) {
        if (value == oldValue) {
            value = newValue;
            return true;
        }
    }
    return false;
}

MxmlNode& MxmlNode::AddChild(std::unique_ptr<MxmlNode> child)
{
    children.push_back(std::move(child));
    return *children.back();
}

MxmlNode* FindNodeByAttribute(MxmlNode* node, std::string_view text, bool inNames)
{
    if (!node || text.empty()) return nullptr;
    // Pre-order without recursion: children pushed in reverse.
    std::vector<MxmlNode*> pending{node};
    while (!pending.empty()) {
        MxmlNode* current = pending.back();
        pending.pop_back();
        const auto& list = inNames ? current->attributeNames : current->attributeValues;
        // A result equal to the list size means not found. The match is on the whole string, not a
        // part of it.
        if (FindStringInList(list, 0, list.size(), text) != list.size()) return current;
        // The last node pushed is taken first, so pushing in reverse visits the first child, with
        // its whole subtree, before the second.
        for (auto child = current->children.rbegin(); child != current->children.rend(); ++child)
            pending.push_back(child->get());
    }
    return nullptr;
}

std::unique_ptr<MxmlNode> CreateRootNode()
{
    auto root = std::make_unique<MxmlNode>();
    root->SetName("mx", "root");
    root->AddAttribute("xmlns:mx", kMxml2006Namespace);
    return root;
}

// Returns end when nothing matches, after end was cut to the list size: with three entries and end
// 10 that is 3, so compare with the cut value.
size_t FindStringInList(const std::vector<std::string>& list, size_t first, size_t end, std::string_view text)
{
    if (end > list.size()) end = list.size();
    for (size_t i = first; i < end; ++i)
        if (list[i] == text) return i;
    return end;
}

// Removes one pair, the first '[' and the first ']', and only if both occur: "[a[0]]" becomes
// "a[0]", and "[a" stays unchanged.
std::string StripSquareBrackets(std::string_view text)
{
    std::string out(text);
    if (out.find('[') == std::string::npos || out.find(']') == std::string::npos) return out;
    out.erase(out.find('['), 1);
    out.erase(out.find(']'), 1);
    return out;
}

std::string RemoveDoubleQuotes(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != '"') out.push_back(c);
    return out;
}

// Reads a decimal number after optional space and sign and ignores what follows: "12px" gives 12,
// "px" gives 0.
int LeadingInteger(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    // Accumulated as a magnitude that stops growing past the 32-bit range.
    int64_t magnitude = 0;
    // Further digits are skipped once the magnitude passes 2147483648, so the 64-bit sum cannot
    // overflow; "99999999999" stops after ten digits and is clamped to 2147483647.
    for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos)
        if (magnitude <= int64_t{INT32_MAX} + 1) magnitude = magnitude * 10 + (text[pos] - '0');
    int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return int(value);
}

std::string ColorToHex(std::string_view text)
{
    // Eight digits and the terminating null. "16711680" gives "00ff0000", and "-1" wraps to
    // "ffffffff".
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<uint32_t>(LeadingInteger(text)));
    return hex;
}

// The first match in block order wins. The pointer leads into the block's own class list, so it is
// valid only while that block lives.
const AS3ClassSource* FindClassByFullName(const std::vector<std::unique_ptr<AS3AbcFile>>& blocks,
                                          std::string_view fullName)
{
    for (const auto& block : blocks)
        for (const AS3ClassSource& classSource : block->GetClassSources())
            if (classSource.GetFullName() == fullName) return &classSource;
    return nullptr;
}

} // namespace kvx
