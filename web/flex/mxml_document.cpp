// The MXML document of one rebuilt class: root element, script block,
// child elements, style block and XMLLists, then the binding syntax.
#include "web/flex/mxml_document.h"

#include "web/flex/flex_project_writer.h"

#include "exportkit/xml_element.h"
#include "exportkit/xml_writer.h"
#include "web/flex/flex_export_task.h"
#include "web/flex/mxml_node.h"
#include "web/flex/mxml_text.h"

namespace kvx {

namespace {

constexpr std::string_view kHtmlText = "htmlText";

void SetAttributes(kvx::XmlElement& element, const MxmlNode& node, bool htmlTextAsElement)
{
    const std::string* htmlText = nullptr;
    for (size_t i = 0; i < node.attributeNames.size() && i < node.attributeValues.size(); ++i) {
        const std::string& name = node.attributeNames[i];
        if (htmlTextAsElement && name == kHtmlText) {
            htmlText = &node.attributeValues[i];
            continue;
        }
        // A name the movie made that XML cannot hold is left out.
        if (kvx::IsXmlName(name)) element.SetAttribute(name, node.attributeValues[i]);
    }
    if (htmlText) element.AddElement("mx:htmlText").AddCData(kvx::UnescapeHtmlText(*htmlText));
}

} // namespace

void WriteChildElements(kvx::XmlElement& parent, const MxmlNode& node)
{
    // Without recursion: each child's element with the node it comes from.
    std::vector<std::pair<kvx::XmlElement*, const MxmlNode*>> pending{{&parent, &node}};
    while (!pending.empty()) {
        const auto [element, source] = pending.back();
        pending.pop_back();
        for (const auto& child : source->children) {
            const std::string name = child->GetQualifiedName();
            if (!kvx::IsXmlName(name)) continue;
            kvx::XmlElement& childElement = element->AddElement(name);
            SetAttributes(childElement, *child, true);
            if (!child->children.empty()) pending.emplace_back(&childElement, child.get());
        }
    }
}

std::string MxmlDocumentText(const MxmlDocumentParts& parts, bool cssInFile, const std::string& cssBaseName,
                             std::string& css)
{
    // Before any class was parsed: the root every class starts from.
    const std::unique_ptr<MxmlNode> freshRoot = parts.root ? nullptr : CreateRootNode();
    const MxmlNode& rootNode = parts.root ? *parts.root : *freshRoot;
    std::string rootName = rootNode.GetQualifiedName();
    if (!IsXmlName(rootName)) rootName = "mx:root";
    XmlElement root(rootName);
    SetAttributes(root, rootNode, false);
    root.AddElement("mx:Script").AddCData(parts.scriptText);
    WriteChildElements(root, rootNode);
    if (parts.hasStyles) {
        XmlElement& style = root.AddElement("mx:Style");
        if (cssInFile) {
            style.SetAttribute("source", cssBaseName + ".css");
            css += parts.cssText;
        } else {
            // As CDATA the style text keeps its line ends and quotes readable.
            style.AddCData(parts.cssText);
        }
    }
    std::string text;
    WriteXml(root, {.sortAttributes = true, .declaration = true}, text);
    // Bindings before the XMLLists: markers inside an XML text are its own.
    text = RewriteBindingAttributes(text);
    if (!parts.xmlLists.empty()) text = InsertXmlLists(text, parts.xmlLists);
    return text;
}

void CFlexProjectWriter::BuildMxmlDocument(std::string& document, CFlexExportTask& task, std::string& css,
                                           bool cssInFile, const std::string& cssBaseName)
{
    kvx::MxmlDocumentParts parts;
    parts.root = task.GetRootNode();
    parts.scriptText = task.GetScriptText();
    parts.hasStyles = task.HasStyles();
    if (parts.hasStyles) parts.cssText = task.GetCssText();
    if (task.HasXmlLists()) parts.xmlLists = task.GetXmlLists();
    document = kvx::MxmlDocumentText(parts, cssInFile, cssBaseName, css);
}

bool CFlexProjectWriter::BuildMxmlText(CFlexExportTask* task, const AS3ClassSource* classSource, std::string& text)
{
    if (!task || !classSource || !task->ScanSymbols() || !task->ParseClass(*classSource)) return false;
    std::string document;
    std::string css;
    BuildMxmlDocument(document, *task, css, false, "");
    text = kvx::NormalizeLineEnds(document);
    return true;
}

} // namespace kvx
