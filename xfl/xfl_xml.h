// The form of every XML file of an XFL folder: the UTF-8 byte-order mark,
// no XML declaration, attributes in the order set, one tab per level,
// CR LF line ends (exportkit's ordered writer).
#pragma once

#include <string>

namespace kvx {

class XmlElement;

// The file text of the element in `out`. False, with `out` empty and the
// reason in `error`, when an element or attribute name is not an XML name.
bool WriteXflXml(const XmlElement& root, std::string& out, std::string& error);

} // namespace kvx
