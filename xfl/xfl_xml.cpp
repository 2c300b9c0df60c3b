/*
 * Writes an element tree as text through WriteXml, with the byte-order mark switched on.
 */
#include "xfl/xfl_xml.h"

#include "exportkit/xml_writer.h"

namespace kvx {

bool WriteXflXml(const XmlElement& root, std::string& out, std::string& error)
{
    out.clear();
    XmlWriteOptions options;
    options.byteOrderMark = true;
    return WriteXml(root, options, out, &error);
}

} // namespace kvx
