/*
 * Builds the DOMDocument element tree in memory and then turns it into the file text. The items
 * come first, each adding its own entry through AddToDocument, then the main timeline and the
 * swatch lists, so the order of these calls is the order of the elements. XflDocumentContainer
 * finds or makes the element that entries of one kind share.
 */
#include "xfl/xfl_document.h"

#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "xfl/xfl_item_list.h"
#include "xfl/xfl_movie_clip.h"
#include "xfl/xfl_names.h"
#include "xfl/xfl_swatches.h"
#include "xfl/xfl_xml.h"

namespace kvx {

void XflDocumentProperties::Set(int32_t newWidth, int32_t newHeight, float newFrameRate, int32_t newBackgroundColor)
{
    width = newWidth;
    height = newHeight;
    frameRate = newFrameRate;
    backgroundColor = newBackgroundColor;
}

bool BuildXflDomDocument(const XflDocumentProperties& properties, std::string& out, const zelMovieClip& mainTimeline,
                         const XflItemList& items, const XflContext& context, std::string& error)
{
    XmlElement document("DOMDocument");
    document.SetAttribute("currentTimeline", "1")
        .SetAttribute("xflVersion", "2.0")
        .SetAttribute("xmlns", XflNamespaceUri)
        .SetAttribute("xmlns:xsi", XflSchemaInstanceUri)
        .SetAttribute("width", FormatXflInt(properties.width))
        .SetAttribute("height", FormatXflInt(properties.height))
        .SetAttribute("frameRate", FormatXflFloat(properties.frameRate, 2))
        .SetAttribute("backgroundColor", FormatXflColor(properties.backgroundColor));
    for (const auto& item : items.objects) item->AddToDocument(document, context);
    BuildXflMainTimeline(mainTimeline, document.AddElement("timelines"), context);
    BuildXflSwatchLists(document);
    BuildXflExtendedSwatchLists(document);
    // The writer puts its reason in `error`, and the line below sets the file name in front of it.
    if (WriteXflXml(document, out, error)) return true;
    error = "DOMDocument.xml: " + error;
    return false;
}

XmlElement& XflDocumentContainer(XmlElement& domDocument, std::string_view name)
{
    // Searching first keeps one container per name: a second request for "media" gets the element
    // the first one made.
    if (XmlElement* container = domDocument.FindElement(name)) return *container;
    return domDocument.AddElement(std::string(name));
}

} // namespace kvx
