/*
 * Builds the XMP packet that describes the exported document, from the product text and clock of
 * the export context. The product text is split into a web statement and subjects, the time is
 * formatted once, and the pieces are joined into one string. Text taken from the context is
 * escaped before it is placed in an element.
 */
#include "xfl/xfl_metadata.h"

#include "exportkit/export_context.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kvx {

namespace {

// The packet names the tool that made the document: this program, not the
// authoring tool whose format it writes.
constexpr std::string_view kCreatorTool = "Vantrel Korvex";
constexpr std::string_view kPartSeparator = "\t\t\t";

// One pass over the input means the "&" of an entity just written is not escaped again.
std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// The web statement first, then the subjects; the last field ends at its
// last "." and is dropped without one.
std::vector<std::string> ProductFields(std::string_view productText)
{
    // "site,a,b. More" gives "site", "a" and "b", while "site,a,b" gives just "site" and "a".
    // Spaces around commas are kept. The loop adds at least one field, so back() is valid even for
    // empty text, whose single field is then dropped.
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t comma = productText.find(',', start);
        fields.emplace_back(productText.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    const size_t dot = fields.back().rfind('.');
    if (dot == std::string::npos) fields.pop_back();
    else fields.back().resize(dot);
    return fields;
}

// The value goes in as it is, so callers escape free text first.
std::string Element(std::string_view name, std::string_view value)
{
    return "<" + std::string(name) + ">" + std::string(value) + "</" + std::string(name) + ">";
}

} // namespace

std::string XmpDate(const std::tm& localTime)
{
    // The offset is split into a sign and a magnitude so that hours and minutes both print as
    // positive numbers. An offset of -12600 seconds is -210 minutes and prints as "-03:30"; -1800
    // seconds keeps its sign as "-00:30".
    const long offsetMinutes = localTime.tm_gmtoff / 60;
    const long offset = std::labs(offsetMinutes);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec,
                  offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

void BuildXmpMetadata(const ExportContext& context, std::string& out)
{
    out.clear();
    const std::vector<std::string> fields = ProductFields(context.productText);
    // With no usable field the output stays empty, without even the byte order mark.
    if (fields.empty()) return;
    std::string subjects;
    // Field 0 is the web statement, so the subjects start at 1.
    for (size_t i = 1; i < fields.size(); ++i) subjects += Element("rdf:li", Escaped(fields[i]));
    // The clock is read once, so the create, metadata and modify dates are identical.
    const std::string date = Escaped(XmpDate(context.localTime(context.now())));

    const std::string parts[] = {
        R"(<x:xmpmeta xmlns:x="adobe:ns:meta/" x:xmptk="Adobe XMP Core 5.0-c060 61.134342, 2010/01/10-18:06:43  ">)",
        R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)",
        R"(<rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/">)",
        Element("xmp:CreatorTool", kCreatorTool),
        Element("xmp:CreateDate", date),
        Element("xmp:MetadataDate", date),
        Element("xmp:ModifyDate", date),
        "</rdf:Description>",
        R"(<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">)",
        Element("dc:format", "application/vnd.adobe.fla"),
        "<dc:subject>",
        "<rdf:Bag>",
        subjects,
        "</rdf:Bag>",
        "</dc:subject>",
        "</rdf:Description>",
        R"(<rdf:Description rdf:about="" xmlns:xmpRights="http://ns.adobe.com/xap/1.0/rights/">)",
        Element("xmpRights:WebStatement", Escaped(fields.front())),
        Element("xmpRights:Marked", "True"),
        "</rdf:Description>",
        "</rdf:RDF>",
        "</x:xmpmeta>",
    };
    // These three bytes are the UTF-8 byte order mark and come before the first part, with no
    // separator after them.
    out = "\xEF\xBB\xBF";
    for (const std::string& part : parts) {
        // The first part is recognised by its address, which works because the loop binds by
        // reference. Looping over copies would put a separator before the first part too.
        if (&part != &parts[0]) out += kPartSeparator;
        out += part;
    }
}

} // namespace kvx
