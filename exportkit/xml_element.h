// The element tree of the XML the exporters write (XFL, project files,
// MXML). Attributes keep the order in which they were first set; the writer
// (xml_writer.h) decides how they come out. Nodes own their children; deep
// trees are destroyed without recursion.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvx {

class XmlElement;

struct XmlNode {
    enum class Kind { Element, Text, CData };
    Kind kind = Kind::Text;
    std::unique_ptr<XmlElement> element;  // Kind::Element
    std::string text;                     // Kind::Text and Kind::CData
};

class XmlElement {
public:
    explicit XmlElement(std::string name) : name_(std::move(name)) {}
    ~XmlElement();
    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<std::pair<std::string, std::string>>& Attributes() const { return attributes_; }
    const std::vector<XmlNode>& Children() const { return children_; }
    // The value, or null when the attribute is not set.
    const std::string* FindAttribute(std::string_view name) const;
    // The first child element of that name, or null.
    XmlElement* FindElement(std::string_view name) const;

    // A name set before keeps its place and takes the new value.
    XmlElement& SetAttribute(std::string_view name, std::string_view value);
    // Appends a new child element and returns it.
    XmlElement& AddElement(std::string name);
    // Appends a child element made elsewhere and returns it.
    XmlElement& Append(std::unique_ptr<XmlElement> child);
    // A child element holding one text, which may be empty; returns the child.
    XmlElement& AddTextElement(std::string name, std::string_view text);
    // Text is escaped when written; CDATA is written as it stands.
    XmlElement& AddText(std::string_view text);
    XmlElement& AddCData(std::string_view text);

private:
    std::string name_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::vector<XmlNode> children_;
};

} // namespace kvx
