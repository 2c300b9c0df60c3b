// "DOMDocument.xml": the stage, one entry per library item, the main
// timeline and the two swatch lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvx {

class zelMovieClip;

class XflItemList;
class XmlElement;
struct XflContext;

struct XflDocumentProperties {
    int32_t width = 550;
    int32_t height = 400;
    float frameRate = 12.0f;
    int32_t backgroundColor = 0xFFFFFF;  // 0xRRGGBB

    void Set(int32_t newWidth, int32_t newHeight, float newFrameRate, int32_t newBackgroundColor);
};

// The whole file text into `out`: byte-order mark, DOMDocument with its
// attributes, the item containers in the order the items first need them,
// timelines, swatchLists, extendedSwatchLists. False, with the reason in
// `error` and `out` empty, when an item added an element the XML writer
// refuses.
bool BuildXflDomDocument(const XflDocumentProperties& properties, std::string& out, const zelMovieClip& mainTimeline,
                         const XflItemList& items, const XflContext& context, std::string& error);

// The container (fonts, media, symbols) below DOMDocument that an item
// adds its entry to, appended at the end the first time it is asked for.
XmlElement& XflDocumentContainer(XmlElement& domDocument, std::string_view name);

} // namespace kvx
