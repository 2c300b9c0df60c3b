// The document entry of an embedded font: a DOMFontItem in the document's
// fonts list, naming the characters the movie embeds.
#pragma once

#include "xfl/xfl_object.h"

namespace kvx {

class XFLFont : public XFLObject {
public:
    void Build(zelObj& object, XflContext& context) override;
    // A font has no file of its own.
    bool WriteFiles(const XflContext& context, std::string& error) override;
    void AddToDocument(XmlElement& domDocument, const XflContext& context) override;
};

} // namespace kvx
