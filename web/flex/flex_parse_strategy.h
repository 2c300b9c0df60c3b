// What the rebuilding of one compiled MXML class leaves for the writers:
// the element tree, the bindings, XMLList declarations and style rules, and
// the operations the export task forwards. Every operation answers a
// harmless default here; CBananaParse does the recognition.
#pragma once

#include "web/flex/flex_records.h"
#include "web/flex/mxml_node.h"

#include <memory>
#include <string>
#include <vector>

namespace kvx {

class AS3ClassSource;
class CSWFParse;

class CFlexParseStrategy {
public:
    CFlexParseStrategy() = default;
    virtual ~CFlexParseStrategy() = default;
    CFlexParseStrategy(const CFlexParseStrategy&) = delete;
    CFlexParseStrategy& operator=(const CFlexParseStrategy&) = delete;

    virtual void ScanSymbols(const CSWFParse& /*movie*/) {}
    virtual bool ParseClass(const AS3ClassSource& /*classSource*/) { return false; }
    virtual std::string GetScriptText() { return {}; }
    bool HasStyles() const { return !cssRules.empty(); }
    virtual std::string GetCssText() { return {}; }
    bool HasXmlLists() const { return !xmlLists.empty(); }
    // folder ends with a separator.
    virtual void ExportEmbeddedAssets(const CSWFParse& /*movie*/, std::string /*folder*/) {}

    // The element tree of the class parsed last; null before the first.
    std::unique_ptr<MxmlNode> root;
    std::vector<MxmlBinding> bindings;
    std::vector<XmlListDecl> xmlLists;
    std::vector<CssRule> cssRules;
    // Written by the export task; the strategy never reads it.
    std::string applicationName;
    // Short name of the class being parsed.
    std::string className;
};

} // namespace kvx
