// A small DOM over tinyxml2 for the readers of ExternalInterface requests and
// replies and of the language catalogue: absent things give empty strings,
// zero counts or empty node wrappers rather than errors.
#pragma once

#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLNode;
}

namespace kvx::XML_FUNC {

// One node of a parsed document. It shares the document, so a node wrapper
// stays valid after the document wrapper that handed it out is gone.
class CXmlNodeWrapper {
public:
    CXmlNodeWrapper() = default;
    CXmlNodeWrapper(std::shared_ptr<const tinyxml2::XMLDocument> document, const tinyxml2::XMLNode* node);

    bool IsValid() const { return node_ != nullptr; }
    void SetNode(const CXmlNodeWrapper& other) { *this = other; }

    // Child nodes of every type, in document order. Walking the children
    // by rising index costs one step each: the wrapper remembers where the
    // last look-up ended.
    int NumNodes() const;
    CXmlNodeWrapper GetNode(int index) const;
    // The first child element of that (qualified) name.
    CXmlNodeWrapper FindNode(const std::string& name) const;

    // The element's name without a namespace prefix; empty for other nodes.
    std::string GetName() const;
    // The text of the node and all its descendants, concatenated.
    std::string GetText() const;
    // The node written back as compact XML (an element with its tags).
    std::string GetXml() const;

    std::string GetValue(const std::string& attribute) const;
    int NumAttributes() const;
    std::string GetAttributeName(int index) const;
    std::string GetAttributeValue(int index) const;

private:
    std::shared_ptr<const tinyxml2::XMLDocument> document_;
    const tinyxml2::XMLNode* node_ = nullptr;
    mutable const tinyxml2::XMLNode* lastChild_ = nullptr;
    mutable int lastIndex_ = 0;
};

// One parsed document. A failed load leaves it empty.
class CXmlDocumentWrapper {
public:
    CXmlDocumentWrapper();

    bool IsValid() const { return document_ != nullptr; }
    bool Load(const std::string& path);
    bool LoadXml(const std::string& text);
    // The root element; empty when nothing is loaded.
    CXmlNodeWrapper AsNode() const;

private:
    bool Loaded(bool ok);

    std::shared_ptr<tinyxml2::XMLDocument> document_;
};

} // namespace kvx::XML_FUNC
