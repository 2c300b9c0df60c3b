// The layers of an XFL timeline: one entry per layer to write (with the
// motion-guide layers made for the export and the mask and guide
// relations numbered), each written as a DOMLayer of DOMFrames.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class zelLayer;
class zelMovieClip;

class XmlElement;
struct XflContext;

enum XflLayerKind : int32_t {
    XflLayerNormal = 0,
    XflLayerGuide = 1,
    XflLayerMask = 2,
    XflLayerGuided = 3,
    XflLayerMasked = 4,
};

struct XflLayerEntry {
    // A model layer (borrowed).
    XflLayerEntry(zelLayer& layer, int32_t kind, uint16_t governed = 0);
    // A layer made for the export, owned by the entry.
    XflLayerEntry(std::unique_ptr<zelLayer> made, int32_t kind, uint16_t governed);

    // Appends the DOMLayer with a DOMFrame per frame span (two for a shape
    // tween's span).
    void BuildXflDomLayer(XmlElement& layers, const XflContext& context) const;

    int32_t kind = XflLayerNormal;
    // Marked current and selected; carries the timeline's own script.
    bool current = false;
    // For a mask or guide: how many of the entries after it it governs.
    uint16_t governed = 0;
    int32_t index = 0;
    int32_t parentIndex = 0;
    zelLayer* layer = nullptr;
    std::unique_ptr<zelLayer> ownedLayer;
};

// The entries of the timeline's layers in order: masks with their masked
// layers, a motion guide above each layer that gets one, layers without
// frame spans left out. The first entry with spans that is not a guide is
// the current one.
std::vector<XflLayerEntry> BuildXflLayerEntries(const zelMovieClip& timeline);
// Numbers the entries, gives masked and guided ones their parent's index,
// and appends their DOMLayers to `layers`.
void BuildXflLayerList(std::vector<XflLayerEntry>& entries, XmlElement& layers, const XflContext& context);

} // namespace kvx
