/*
 * Builds the symbol of a shape in one pass over its records: each turn of the loop in Build picks
 * the style lists in force, opens a layer and lets BuildXflDomShape fill it. Build also sets the
 * name that AddToDocument refers to, so it has to run before the other steps.
 */
#include "xfl/xfl_shape.h"

#include "exportkit/xml_element.h"
#include "model/shape/shape.h"
#include "model/shape/shape_parser.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_dom_shape.h"
#include "xfl/xfl_layer_colors.h"
#include "xfl/xfl_names.h"

#include <memory>
#include <vector>

namespace kvx {

namespace {

// The kind is tested first because the cast is only valid for a style change record.
bool BringsNewStyles(const zelShapeRecord& record)
{
    return record.Kind() == ShapeRecordStyleChange && static_cast<const zelShapeRecordChange&>(record).stateNewStyles;
}

} // namespace

void XFLShape::Build(zelObj& object, XflContext& context)
{
    modelObject = &object;
    name = MakeXflItemName(object);
    auto& shape = static_cast<zelShape&>(object);
    if (shape.records.empty() && !shape.TagBytes().empty()) {
        zelShapeParser().ParseShape(shape.TagBytes(), shape);
        shape.ReleaseTagBytes();
    }

    std::unique_ptr<XmlElement> item = NewXflSymbolItem(name);
    item->SetAttribute("symbolType", "graphic");
    item->SetAttribute("name", XflLibraryPath(XflShapeFolderName, name, context.createLibraryFolder));
    XmlElement& layers = item->AddElement("timeline").AddElement("DOMTimeline").SetAttribute("name", name).AddElement(
        "layers");

    // Layers made later are listed first.
    std::vector<std::unique_ptr<XmlElement>> made;
    // Records ahead of the first new style lists use the shape's own. Both pointers refer into the
    // shape, so its records must stay unchanged during the loop.
    const XflFillStyles* fills = &shape.fillStyles;
    const XflLineStyles* lines = &shape.lineStyles;
    const auto end = shape.records.cend();
    for (auto at = shape.records.cbegin(); at != end;) {
        // Of several style records in a row only the last one's lists count, so no empty layer is
        // made for the others. The iterator stops on that last record, not past it, and
        // BuildXflDomShape starts there.
        while (BringsNewStyles(**at)) {
            const auto& change = static_cast<const zelShapeRecordChange&>(**at);
            fills = &change.newFillStyles;
            lines = &change.newLineStyles;
            const auto next = std::next(at);
            if (next == end || !BringsNewStyles(**next)) break;
            at = next;
        }
        auto layer = std::make_unique<XmlElement>("DOMLayer");
        // NextLayerName raises the counter before the colour is looked up, so "Layer 1" takes
        // colour index 1. The first layer made is the selected one, though it ends up last in the
        // list.
        layer->SetAttribute("name", NextLayerName())
            .SetAttribute("color", XflLayerColorByIndex(layerCounter_))
            .SetAttribute("current", "true")
            .SetAttribute("isSelected", made.empty() ? "true" : "false");
        XmlElement& elements = layer->AddElement("frames")
                                   .AddElement("DOMFrame")
                                   .SetAttribute("index", "0")
                                   .SetAttribute("motionTweenScale", "false")
                                   .SetAttribute("keyMode", "8192")
                                   .AddElement("elements");
        // The loop has no step of its own: this call has to move the iterator on, or the loop
        // would not end.
        BuildXflDomShape(elements, at, end, *fills, *lines, context);
        made.push_back(std::move(layer));
    }
    for (auto layer = made.rbegin(); layer != made.rend(); ++layer) layers.Append(std::move(*layer));
    SetXmlFrom(*item);
}

bool XFLShape::WriteFiles(const XflContext& context, std::string& error)
{
    return WriteLibraryFile(context, XflShapeFolderName, error);
}

void XFLShape::AddToDocument(XmlElement& domDocument, const XflContext& context)
{
    AddXflSymbolInclude(domDocument, XflLibraryPath(XflShapeFolderName, name + ".xml", context.createLibraryFolder),
                        "1");
}

std::string XFLShape::NextLayerName() { return "Layer " + std::to_string(++layerCounter_); }

} // namespace kvx
