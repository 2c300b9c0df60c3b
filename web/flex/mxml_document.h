// The MXML document of one rebuilt class, from what the rebuilding left:
// root element with its attributes, the script block, the child elements,
// the style block and the XMLList declarations, with MXML binding syntax.
#pragma once

#include "web/flex/flex_records.h"

#include <string>
#include <vector>

namespace kvx {

class MxmlNode;

class XmlElement;

struct MxmlDocumentParts {
    const MxmlNode* root = nullptr;  // null: a fresh "mx:root"
    std::string scriptText;
    // Styles are written only when there are some.
    bool hasStyles = false;
    std::string cssText;
    std::vector<XmlListDecl> xmlLists;
};

// The document text (declaration first, CR LF line ends). With cssInFile the
// style element names cssBaseName + ".css" and the CSS text is appended to css.
std::string MxmlDocumentText(const MxmlDocumentParts& parts, bool cssInFile, const std::string& cssBaseName,
                             std::string& css);

} // namespace kvx

// The children of the node as elements of the parent: an "htmlText"
// attribute of a child becomes its "mx:htmlText" element (the last one
// counts). Names that are not XML names are left out with what they hold.
namespace kvx {

void WriteChildElements(kvx::XmlElement& parent, const MxmlNode& node);

} // namespace kvx
