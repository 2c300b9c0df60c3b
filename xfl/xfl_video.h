// The library item of an embedded video stream: a DOMVideoItem in the
// document's media list and the stream's frames in "bin" as item name +
// ".dat", wrapped in the authoring tool's video data layout.
#pragma once

#include "xfl/xfl_object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

class zelVideo;

class XFLVideo : public XFLObject {
public:
    // Keeps the video and names the item.
    void Build(zelObj& object, XflContext& context) override;
    // bin/streamvideo N.dat (and the empty "Video" library folder when the
    // library is sorted into folders).
    bool WriteFiles(const XflContext& context, std::string& error) override;
    void AddToDocument(XmlElement& domDocument, const XflContext& context) override;
};

// The ".dat" bytes: header blocks, frame index, the VP6 size adjustment,
// the frames and the trailer.
std::vector<uint8_t> BuildXflVideoDat(const zelVideo& video);
// Writes them to the bin folder; false, with the reason, when it cannot.
bool WriteXflVideoDat(const zelVideo* video, const XflContext& context, std::string& error);

} // namespace kvx
