/*
 * Builds and searches an element tree in which text, CDATA and child elements share one ordered
 * list, so mixed content keeps its order. Adding a child element in any form ends in Append, which
 * takes ownership and hands back the stored child, while setting an attribute or adding text
 * returns the element itself for chaining. Lookups compare names exactly and do not go below
 * direct children.
 */
#include "exportkit/xml_element.h"

namespace kvx {

XmlElement::~XmlElement()
{
    // Children are taken out before they die, so no destructor recurses.
    std::vector<std::unique_ptr<XmlElement>> pending;
    for (XmlNode& node : children_)
        if (node.element) pending.push_back(std::move(node.element));
    while (!pending.empty()) {
        std::unique_ptr<XmlElement> element = std::move(pending.back());
        pending.pop_back();
        // The children move to the list before this element dies at the end of the pass, so its
        // own destructor finds nothing left to free and the call depth does not grow with the
        // tree.
        for (XmlNode& node : element->children_)
            if (node.element) pending.push_back(std::move(node.element));
    }
}

// The result points into the attribute list, so adding another attribute may invalidate it.
const std::string* XmlElement::FindAttribute(std::string_view name) const
{
    for (const auto& [key, value] : attributes_)
        if (key == name) return &value;
    return nullptr;
}

XmlElement* XmlElement::FindElement(std::string_view name) const
{
    for (const XmlNode& node : children_)
        if (node.element && node.element->name_ == name) return node.element.get();
    return nullptr;
}

XmlElement& XmlElement::SetAttribute(std::string_view name, std::string_view value)
{
    for (auto& [key, old] : attributes_) {
        if (key == name) {
            old = value;
            return *this;
        }
    }
    attributes_.emplace_back(name, value);
    return *this;
}

XmlElement& XmlElement::AddElement(std::string name)
{
    return Append(std::make_unique<XmlElement>(std::move(name)));
}

XmlElement& XmlElement::Append(std::unique_ptr<XmlElement> child)
{
    XmlNode node;
    node.kind = XmlNode::Kind::Element;
    node.element = std::move(child);
    children_.push_back(std::move(node));
    // This refers to the element on the heap, not to its node, so it stays valid when later
    // children make the list reallocate. The child must not be null.
    return *children_.back().element;
}

XmlElement& XmlElement::AddTextElement(std::string name, std::string_view text)
{
    XmlElement& child = AddElement(std::move(name));
    child.AddText(text);
    return child;
}

XmlElement& XmlElement::AddText(std::string_view text)
{
    children_.push_back({XmlNode::Kind::Text, nullptr, std::string(text)});
    return *this;
}

XmlElement& XmlElement::AddCData(std::string_view text)
{
    children_.push_back({XmlNode::Kind::CData, nullptr, std::string(text)});
    return *this;
}

} // namespace kvx
