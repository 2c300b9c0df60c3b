// Writes an element tree (xml_element.h) as the exporters' XML files want
// it: one element per line, one tab per level, CR LF line ends, empty
// elements as <x/>, an element holding only text on one line, a CR LF after
// the root's closing tag.
//
// Attribute values and text escape " ' & < > as entities, CR as &#xD; and
// LF as &#xA; (so a line feed never turns into a carriage return); in
// attribute values a tab is written as &#x9;, which a reader would otherwise
// turn into a space. CDATA is written as it stands, except that "]]>" is
// split across two sections. Text is the program's UTF-8 or standard UTF-8
// and comes out as standard UTF-8: characters XML 1.0 does not allow (control
// characters, U+FFFE, U+FFFF, lone surrogates) are dropped, and a byte that
// starts no UTF-8 sequence becomes U+FFFD. An element or attribute name that
// is not an XML name fails the whole write.
#pragma once

#include <string>

namespace kvx {

class XmlElement;

struct XmlWriteOptions {
    // The XFL and Flash project files keep the order set; the Flex project
    // files and MXML list attributes alphabetically.
    bool sortAttributes = false;
    // <?xml version="1.0" encoding="UTF-8"?> and CR LF first.
    bool declaration = false;
    // EF BB BF before everything.
    bool byteOrderMark = false;
};

// The element and everything below it, appended to `out`. False, with
// `out` as it was and the reason in `error`, when a name is not valid.
bool WriteXml(const XmlElement& root, const XmlWriteOptions& options, std::string& out, std::string* error = nullptr);

// True for a name of the XML 1.0 Name production (a prefix with ":" included).
bool IsXmlName(std::string_view name);

} // namespace kvx
