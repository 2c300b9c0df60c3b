#include "xfl/xfl_object.h"

#include "exportkit/xml_writer.h"
#include "util/file_io.h"
#include "util/path_name.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_xml.h"

namespace kvx {

bool XFLObject::WriteFiles(const XflContext& context, std::string& error)
{
    const std::filesystem::path file = XflItemFilePath(context.libraryFolder, name);
    if (WriteStringToFile(file.string(), xml, false)) return true;
    error = "cannot write " + file.string();
    return false;
}

void XFLObject::AddToDocument(XmlElement&, const XflContext&) {}

void XFLObject::SetXmlFrom(const XmlElement& root)
{
    xml.clear();
    buildError_.clear();
    if (!WriteXflXml(root, xml, buildError_)) buildError_ = "item \"" + name + "\": " + buildError_;
}

std::filesystem::path XflItemFilePath(const std::filesystem::path& folder, std::string_view name)
{
    return folder / SafeFileName(name, "xml");
}

} // namespace kvx
