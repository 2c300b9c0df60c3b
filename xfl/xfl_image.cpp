#include "xfl/xfl_image.h"

#include "exportkit/bitmap_media_data.h"
#include "exportkit/xml_element.h"
#include "model/image/image.h"
#include "util/file_io.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_document.h"
#include "xfl/xfl_names.h"

#include <vector>

namespace kvx {

void XFLImage::Build(zelObj& object, XflContext&) { modelObject = &object; }

bool XFLImage::WriteFiles(const XflContext& context, std::string& error)
{
    if (!MakeXflMediaFolders(context, XflImageFolderName, error)) return false;
    return WriteXflBitmapDat(static_cast<const zelImage*>(modelObject), context, error);
}

void XFLImage::AddToDocument(XmlElement& domDocument, const XflContext& context)
{
    const auto& image = static_cast<const zelImage&>(*modelObject);
    const std::string itemName = MakeXflItemName(image);
    const std::string path = XflLibraryPath(XflImageFolderName, itemName, context.createLibraryFolder);
    XmlElement& item = XflDocumentContainer(domDocument, "media").AddElement("DOMBitmapItem");
    item.SetAttribute("name", path).SetAttribute("href", path).SetAttribute("bitmapDataHRef", itemName + ".dat");
    SetMediaLinkage(item);
    if (image.format == ImageFormatJpeg) {
        item.SetAttribute("isJPEG", "true");
    } else {
        item.SetAttribute("useImportedJPEGData", "false");
        item.SetAttribute("compressionType", "lossless");
    }
    item.SetAttribute("allowSmoothing", "true");
}

bool WriteXflBitmapDat(const zelImage* image, const XflContext& context, std::string& error)
{
    if (!image) {
        error = "a bitmap item without its image";
        return false;
    }
    std::vector<uint8_t> data;
    if (!BuildBitmapMediaData(*image, data, error)) return false;
    const std::filesystem::path file = XflItemFilePath(context.binFolder, MakeXflItemName(*image), "dat");
    if (WriteBufferToFile(file.string(), data.data(), data.size(), false)) return true;
    error = "cannot write " + file.string();
    return false;
}

} // namespace kvx
