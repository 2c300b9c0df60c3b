// The library item of a shape: a graphic symbol whose timeline holds one
// layer per group of style lists of the shape, each with one frame holding
// that part of the shape.
#pragma once

#include "xfl/xfl_object.h"

#include <cstdint>
#include <string>

namespace kvx {

class XFLShape : public XFLObject {
public:
    // Parses the shape's kept tag first when it has not been parsed.
    void Build(zelObj& object, XflContext& context) override;
    // LIBRARY/[Shape/]name.xml.
    bool WriteFiles(const XflContext& context, std::string& error) override;
    // Include under "symbols", itemIcon "1".
    void AddToDocument(XmlElement& domDocument, const XflContext& context) override;

    // "Layer 1", "Layer 2", …: one more each call.
    std::string NextLayerName();

private:
    int32_t layerCounter_ = 0;
};

} // namespace kvx
