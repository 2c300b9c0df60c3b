/*
 * Wraps tinyxml2 in value types that can be copied and kept. A document wrapper parses into a
 * shared document and hands out its root, from which further node wrappers are reached, sharing
 * that same document. A null node stands for whatever is absent, and the readers accept it, so
 * look-ups can be chained without checks.
 */
#include "preview/core/xml_document.h"

#include <tinyxml2.h>

namespace kvx::XML_FUNC {

namespace {

// Walks depth first in document order, so <a>x<b>y</b>z</a> gives "xyz"; comments add nothing
// because they are neither text nor have children.
void AppendText(const tinyxml2::XMLNode& node, std::string& out)
{
    if (const tinyxml2::XMLText* text = node.ToText()) {
        out += text->Value();
        return;
    }
    for (const tinyxml2::XMLNode* child = node.FirstChild(); child; child = child->NextSibling())
        AppendText(*child, out);
}

// Attributes form a linked list, so this steps index times from the first. A null node, a node
// that is not an element, a negative index and one past the end give null.
const tinyxml2::XMLAttribute* AttributeAt(const tinyxml2::XMLNode* node, int index)
{
    const tinyxml2::XMLElement* element = node ? node->ToElement() : nullptr;
    if (!element || index < 0)
        return nullptr;
    const tinyxml2::XMLAttribute* attribute = element->FirstAttribute();
    for (; attribute && index > 0; --index)
        attribute = attribute->Next();
    return attribute;
}

} // namespace

// A null node drops the document as well, so an empty wrapper does not keep one alive.
CXmlNodeWrapper::CXmlNodeWrapper(std::shared_ptr<const tinyxml2::XMLDocument> document,
                                 const tinyxml2::XMLNode* node)
    : document_(node ? std::move(document) : nullptr), node_(node)
{
}

int CXmlNodeWrapper::NumNodes() const
{
    int count = 0;
    if (node_)
        for (const tinyxml2::XMLNode* child = node_->FirstChild(); child; child = child->NextSibling())
            ++count;
    return count;
}

CXmlNodeWrapper CXmlNodeWrapper::GetNode(int index) const
{
    if (!node_ || index < 0)
        return {};
    const tinyxml2::XMLNode* child = node_->FirstChild();
    int at = 0;
    // Resumes from the remembered child unless it lies past the wanted one. After index 5, index 7
    // takes two steps, while index 2 starts over from the first child.
    if (lastChild_ && lastIndex_ <= index) {
        child = lastChild_;
        at = lastIndex_;
    }
    for (; child && at < index; ++at)
        child = child->NextSibling();
    // A miss keeps the earlier position. The cache is written in a const method, so threads must
    // not share one wrapper without a lock.
    if (child) {
        lastChild_ = child;
        lastIndex_ = at;
    }
    return {document_, child};
}

CXmlNodeWrapper CXmlNodeWrapper::FindNode(const std::string& name) const
{
    if (!node_)
        return {};
    // Compares the full name with its prefix, although GetName returns it without: "n:item" is
    // found as "n:item" but named "item".
    return {document_, node_->FirstChildElement(name.c_str())};
}

std::string CXmlNodeWrapper::GetName() const
{
    const tinyxml2::XMLElement* element = node_ ? node_->ToElement() : nullptr;
    if (!element)
        return {};
    const std::string name = element->Name();
    const size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string CXmlNodeWrapper::GetText() const
{
    std::string text;
    if (node_)
        AppendText(*node_, text);
    return text;
}

std::string CXmlNodeWrapper::GetXml() const
{
    if (!node_)
        return {};
    // Compact mode adds no line breaks or indentation.
    tinyxml2::XMLPrinter printer(nullptr, /*compact=*/true);
    node_->Accept(&printer);
    return printer.CStr();
}

std::string CXmlNodeWrapper::GetValue(const std::string& attribute) const
{
    const tinyxml2::XMLElement* element = node_ ? node_->ToElement() : nullptr;
    const char* value = element ? element->Attribute(attribute.c_str()) : nullptr;
    // A missing attribute and an empty one both read as an empty string.
    return value ? value : "";
}

int CXmlNodeWrapper::NumAttributes() const
{
    int count = 0;
    for (const tinyxml2::XMLAttribute* attribute = AttributeAt(node_, 0); attribute; attribute = attribute->Next())
        ++count;
    return count;
}

std::string CXmlNodeWrapper::GetAttributeName(int index) const
{
    const tinyxml2::XMLAttribute* attribute = AttributeAt(node_, index);
    return attribute ? attribute->Name() : "";
}

std::string CXmlNodeWrapper::GetAttributeValue(int index) const
{
    const tinyxml2::XMLAttribute* attribute = AttributeAt(node_, index);
    return attribute ? attribute->Value() : "";
}

CXmlDocumentWrapper::CXmlDocumentWrapper() : document_(std::make_shared<tinyxml2::XMLDocument>()) {}

// Each load parses into a fresh document: node wrappers handed out before
// keep the one they point into.
bool CXmlDocumentWrapper::Load(const std::string& path)
{
    document_ = std::make_shared<tinyxml2::XMLDocument>();
    return Loaded(document_->LoadFile(path.c_str()) == tinyxml2::XML_SUCCESS);
}

bool CXmlDocumentWrapper::LoadXml(const std::string& text)
{
    document_ = std::make_shared<tinyxml2::XMLDocument>();
    return Loaded(document_->Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS);
}

bool CXmlDocumentWrapper::Loaded(bool ok)
{
    // Discards what was parsed before the error, so AsNode finds no root and gives an empty
    // wrapper.
    if (!ok)
        document_->Clear();
    return ok;
}

CXmlNodeWrapper CXmlDocumentWrapper::AsNode() const
{
    return {document_, document_->RootElement()};
}

} // namespace kvx::XML_FUNC
