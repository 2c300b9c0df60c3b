/*
 * Describes an embedded font as a single entry in the document's fonts list. Build only remembers
 * the model font and a name, and AddToDocument later reads the glyph codes and style from that
 * font, so Build must come first and the model must still be alive.
 */
#include "xfl/xfl_font.h"

#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "model/text/font.h"
#include "util/utf.h"
#include "xfl/xfl_document.h"
#include "xfl/xfl_names.h"

namespace kvx {

namespace {

// Fonts with more glyphs than this embed whole ranges.
constexpr size_t kMostListedGlyphs = 114;

} // namespace

void XFLFont::Build(zelObj& object, XflContext&)
{
    modelObject = &object;
    name = MakeXflItemName(object);
}

bool XFLFont::WriteFiles(const XflContext&, std::string&) { return true; }

void XFLFont::AddToDocument(XmlElement& domDocument, const XflContext&)
{
    const auto& font = static_cast<const zelFont&>(*modelObject);
    std::u16string characters;
    for (const uint16_t code : font.CodeTable())
        if (code >= 32) characters += char16_t(code);
    std::string face = font.faceName;
    if (font.bold) face += " Bold";
    if (font.italic) face += " Italic";

    XmlElement& item = XflDocumentContainer(domDocument, "fonts").AddElement("DOMFontItem");
    item.SetAttribute("name", MakeXflNumberedName("font", font.characterId))
        .SetAttribute("font", face)
        .SetAttribute("id", FormatXflInt(font.characterId));
    SetMediaLinkage(item);
    // Only codes from 32 up were collected, which leaves out control characters.
    item.SetAttribute("embeddedCharacters", WideToUtf8String(characters));
    // Counts the whole code table, including codes below 32: 114 entries still give the four
    // ranges, 115 give "9999".
    item.SetAttribute("embedRanges", font.CodeTable().size() > kMostListedGlyphs ? "9999" : "1|2|3|4");
}

} // namespace kvx
