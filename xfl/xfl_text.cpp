/*
 * Writes texts as XFL elements, both for library symbols and for texts placed elsewhere. Build
 * wraps a text in a one-layer timeline and calls BuildXflTextElement, which chooses the element by
 * the kind of text and passes the characters on to BuildXflTextRuns. Model lengths are in twips
 * and are divided by 20 on the way out where the format wants pixels.
 */
#include "xfl/xfl_text.h"

#include "exportkit/text_runs.h"
#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "model/text/paragraph.h"
#include "model/text/text.h"
#include "util/utf.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_elements.h"
#include "xfl/xfl_layer_colors.h"
#include "xfl/xfl_names.h"

#include <algorithm>

namespace kvx {

namespace {

// A pixel is 20 twips, so 250 twips are 12.5. The 64-bit parameter has room for the difference of
// two 32-bit edges.
std::string TwipsText(int64_t twips) { return FormatXflFloat(float(double(twips) / 20.0), 2); }

// An alignment outside 0 to 2 gives an empty name, and AddTextRun still writes the attribute.
const char* AlignmentName(int32_t alignment)
{
    switch (alignment) {
    case 0: return "left";
    case 1: return "center";
    case 2: return "right";
    default: return "";
    }
}

// The style words are appended in a fixed order: a bold italic "Sans" becomes "Sans Bold Italic".
std::string FaceName(std::u16string_view fontName, bool bold, bool italic)
{
    std::string face = WideToUtf8String(fontName);
    if (bold) face += " Bold";
    if (italic) face += " Italic";
    return face;
}

// XML holds no control character but tab, CR and LF: the others are left out.
std::string RunCharacters(const std::u16string& characters)
{
    std::string text = WideToUtf8String(characters);
    // The filter runs on UTF-8 bytes. Those of a multi-byte character are all 128 or more, so none
    // is split. The cast to uint8_t matters: where char is signed such bytes are negative and
    // would pass as control characters.
    std::erase_if(text, [](char c) { return uint8_t(c) < 32 && c != '\t' && c != '\r' && c != '\n'; });
    return text;
}

// The run's format and line pointers are dereferenced unchecked, so both must be set.
void AddTextRun(XmlElement& textRuns, const TextRunPiece& run)
{
    XmlElement& element = textRuns.AddElement("DOMTextRun");
    element.AddTextElement("characters", RunCharacters(run.text));
    const CTextFormat& format = *run.format;
    const CParagraph& line = *run.line;
    XmlElement& attributes = element.AddElement("textAttrs").AddElement("DOMTextAttrs");
    // Margins and font size are converted from twips, a size of 240 becoming 12, while letter
    // spacing, indent and line spacing go out as the integers stored.
    attributes.SetAttribute("aliasText", "false")
        .SetAttribute("autoKern", "false")
        .SetAttribute("alignment", AlignmentName(line.alignment))
        .SetAttribute("letterSpacing", FormatXflInt(format.letterSpacing))
        .SetAttribute("rightMargin", TwipsText(line.rightMargin))
        .SetAttribute("leftMargin", TwipsText(line.leftMargin))
        .SetAttribute("indent", FormatXflInt(line.indent))
        .SetAttribute("lineSpacing", FormatXflInt(line.spacing))
        .SetAttribute("size", FormatXflFloat(float(double(format.size) / 20.0), 0));
    // Any baseline shift other than 1 or 2 writes no characterPosition.
    if (format.baselineShift == 1) attributes.SetAttribute("characterPosition", "superscript");
    if (format.baselineShift == 2) attributes.SetAttribute("characterPosition", "subscript");
    // The mask drops the top byte, so 0xFF336699 is written as the colour 0x336699.
    attributes.SetAttribute("face", FaceName(format.fontName, format.bold, format.italic))
        .SetAttribute("fillColor", FormatXflColor(format.color & 0xFFFFFF));
    // A target is written only together with a URL; without one it is ignored.
    if (!format.url.empty()) {
        attributes.SetAttribute("url", WideToUtf8String(format.url));
        if (!format.target.empty()) attributes.SetAttribute("target", WideToUtf8String(format.target));
    }
}

} // namespace

void XFLText::Build(zelObj& object, XflContext& context)
{
    modelObject = &object;
    name = MakeXflItemName(object);
    auto item = std::make_unique<XmlElement>("DOMSymbolItem");
    item->SetAttribute("xmlns", XflNamespaceUri)
        .SetAttribute("xmlns:xsi", XflSchemaInstanceUri)
        .SetAttribute("name", XflLibraryPath(XflTextFolderName, name, context.createLibraryFolder))
        .SetAttribute("sourceLibraryItemHRef", name)
        .SetAttribute("symbolType", "graphic");
    // The symbol itself carries no placement, so no instance name or matrix is passed.
    BuildXflTextElement(static_cast<zelText&>(object), BuildXflTextTimeline(*item, name), {}, nullptr);
    SetXmlFrom(*item);
}

bool XFLText::WriteFiles(const XflContext& context, std::string& error)
{
    return WriteLibraryFile(context, XflTextFolderName, error);
}

void XFLText::AddToDocument(XmlElement& domDocument, const XflContext& context)
{
    AddXflSymbolInclude(domDocument, XflLibraryPath(XflTextFolderName, name + ".xml", context.createLibraryFolder),
                        "1");
}

// The returned reference points into the tree under symbolItem, so the caller must keep that
// element alive while filling it.
XmlElement& BuildXflTextTimeline(XmlElement& symbolItem, std::string_view name)
{
    XmlElement& layer = symbolItem.AddElement("timeline")
                            .AddElement("DOMTimeline")
                            .SetAttribute("name", name)
                            .AddElement("layers")
                            .AddElement("DOMLayer");
    layer.SetAttribute("color", XflLayerColorByIndex(0))
        .SetAttribute("name", "Layer 1")
        .SetAttribute("current", "true")
        .SetAttribute("isSelected", "true");
    XmlElement& frame = layer.AddElement("frames").AddElement("DOMFrame");
    frame.SetAttribute("index", "0").SetAttribute("motionTweenScale", "false").SetAttribute("keyMode", "8192");
    return frame.AddElement("elements");
}

void BuildXflTextElement(zelText& text, XmlElement& parent, std::string_view instanceName,
                         const zelMatrix* matrix)
{
    // Width and height come from the bounds with reversed edges swapped;
    // left and top are the bounds as they are.
    const Rect& bounds = text.bounds;
    // One edge is widened to 64 bits before the subtraction, so that far apart edges cannot
    // overflow. With left 400 and right 100 the width is 300 twips, or 15 pixels, while the left
    // attribute is still written from 400.
    const std::string width = TwipsText(std::abs(int64_t(bounds.right) - bounds.left));
    const std::string height = TwipsText(std::abs(int64_t(bounds.bottom) - bounds.top));
    // A static text returns early: the instance name and matrix passed in have no effect on it.
    if (text.kind == zelText::kStatic) {
        XmlElement& element = parent.AddElement("DOMStaticText");
        element.SetAttribute("isSelectable", "false")
            .SetAttribute("left", TwipsText(bounds.left))
            .SetAttribute("top", TwipsText(bounds.top))
            .SetAttribute("width", width)
            .SetAttribute("height", height);
        BuildXflTextRuns(element.AddElement("textRuns"), text);
        return;
    }
    const zelDynaTextInfo& settings = text.dynaInfo;
    XmlElement& element = parent.AddElement(settings.IsReadOnly() ? "DOMDynamicText" : "DOMInputText");
    if (!instanceName.empty()) element.SetAttribute("name", instanceName);
    element.SetAttribute("left", TwipsText(bounds.left)).SetAttribute("width", width).SetAttribute("height", height);
    if (!settings.variableName.empty()) element.SetAttribute("variableName", WideToUtf8String(settings.variableName));
    // A given matrix replaces the text's own and is not combined with it.
    BuildXflMatrixElement(matrix ? *matrix : text.matrix, element);
    if (settings.IsHtml()) element.SetAttribute("renderAsHTML", "true");
    // Word wrap matters only for a multiline text; a single-line one gets no lineType at all.
    if (settings.IsMultiline()) element.SetAttribute("lineType", settings.IsWordWrap() ? "multiline" : "multiline no wrap");
    if (!settings.IsSelectable()) element.SetAttribute("isSelectable", "false");
    if (settings.HasBorder()) element.SetAttribute("border", "true");
    element.SetAttribute("selected", "true");
    BuildXflTextRuns(element.AddElement("textRuns"), text);
}

// Runs are written in the order CollectTextRuns returns them. The text is not const because
// collecting may have to lay it out first.
void BuildXflTextRuns(XmlElement& textRuns, zelText& text)
{
    for (const TextRunPiece& run : CollectTextRuns(text)) AddTextRun(textRuns, run);
}

} // namespace kvx
