// The library item of an image: a DOMBitmapItem in the document's media
// list and its picture in "bin" as item name + ".dat".
#pragma once

#include "xfl/xfl_object.h"

#include <string>

namespace kvx {

class zelImage;

class XFLImage : public XFLObject {
public:
    // Keeps the image; an image has no library file of its own.
    void Build(zelObj& object, XflContext& context) override;
    // bin/image N.dat (and the empty "Image" library folder when the
    // library is sorted into folders).
    bool WriteFiles(const XflContext& context, std::string& error) override;
    void AddToDocument(XmlElement& domDocument, const XflContext& context) override;
};

// Writes bin/<item name>.dat of the image. False, with the reason, when the
// image has no data an authoring document holds or the file cannot be written.
bool WriteXflBitmapDat(const zelImage* image, const XflContext& context, std::string& error);

} // namespace kvx
