// Text from a movie on its way into exported files: as a class name made a
// path, as an ActionScript 2 init clip script cut to its class, and as an
// element name, attribute value, text and CDATA of the exporters' XML.
// Aborts when a path could leave its folder or the XML holds what no XML
// reader takes (bytes that are not UTF-8, characters XML does not allow, a
// CDATA section ended early).
#include "exportkit/class_files.h"
#include "exportkit/class_paths.h"
#include "exportkit/xml_element.h"
#include "exportkit/xml_writer.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace kvx {

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

void CheckPath(std::string_view name)
{
    const std::filesystem::path path = kvx::SafeRelativePathFromClassName(name);
    Check(path.is_relative());
    for (const auto& part : path) {
        const std::string text = part.string();
        Check(!text.empty() && text != "." && text != ".." && text.size() <= 255);
        for (const char c : text) Check(c != '/' && c != '\\' && static_cast<unsigned char>(c) >= 0x20);
    }
}

// Strict UTF-8 of characters XML allows.
void CheckXmlText(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        Check(lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4));
        Check(i + length <= text.size());
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            Check((next & 0xC0) == 0x80);
            c = c << 6 | (next & 0x3F);
        }
        Check(c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
              (c >= 0x10000 && c <= 0x10FFFF));
        i += length;
    }
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckPath(text);
    Check(kvx::As2ClassBody(text).size() <= text.size());

    kvx::XmlElement root("root");
    root.SetAttribute("value", text);
    root.AddTextElement("text", text);
    root.AddElement("script").AddCData(text);
    std::string out;
    Check(kvx::WriteXml(root, {.sortAttributes = size % 2 == 1, .declaration = true}, out));
    CheckXmlText(out);
    // One section ends for good; the others end only to go on at once.
    size_t ends = 0;
    for (size_t at = out.find("]]>"); at != std::string::npos; at = out.find("]]>", at + 1))
        if (out.compare(at + 3, 9, "<![CDATA[") != 0) ++ends;
    Check(ends == 1);

    kvx::XmlElement named("root");
    named.AddElement(std::string(text));
    std::string ignored;
    Check(kvx::WriteXml(named, {}, ignored) == kvx::IsXmlName(text));
    return 0;
}
