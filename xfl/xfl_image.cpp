/*
 * Exports an image as a picture file in the bin folder and as a DOMBitmapItem in the document's
 * media list. Build must run first, since it stores the object that WriteFiles and AddToDocument
 * later read. Both derive the item name through MakeXflItemName, which keeps the file on disk and
 * the reference in the document in step. WriteXflBitmapDat offers the same conversion and write
 * without an item object.
 */
#include "xfl/xfl_image.h"

#include "exportkit/bitmap_media_data.h"
#include "exportkit/xml_element.h"
#include "model/image/image.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_document.h"
#include "xfl/xfl_names.h"

#include <vector>

namespace kvx {

// Just the address is kept, so the image must outlive this item. Later casts to zelImage are
// unchecked and rely on an image being passed here.
void XFLImage::Build(zelObj& object, XflContext&) { modelObject = &object; }

namespace {

bool WriteDat(const zelImage& image, const std::vector<uint8_t>& data, const XflContext& context, std::string& error)
{
    // The name has to match the bitmapDataHRef that AddToDocument writes, which is this item name
    // plus ".dat".
    const std::filesystem::path file = XflItemFilePath(context.binFolder, MakeXflItemName(image), "dat");
    if (context.WriteDocumentFile(file, data)) return true;
    error = "cannot write " + file.string();
    return false;
}

} // namespace

bool XFLImage::WriteFiles(const XflContext& context, std::string& error)
{
    if (!MakeXflMediaFolders(context, XflImageFolderName, error)) return false;
    const auto* image = static_cast<const zelImage*>(modelObject);
    // With a null image this call does no more than set the error text and return false.
    if (!image) return WriteXflBitmapDat(image, context, error);
    std::vector<uint8_t> data;
    std::string why;
    // As in the FLA export, a picture the document cannot hold leaves its
    // item without data and the rest is still written.
    if (!BuildBitmapMediaData(*image, data, why)) {
        // Returning true keeps the item list from counting this as a failure. WriteXflBitmapDat
        // treats the same case as an error.
        context.Warn(why);
        return true;
    }
    return WriteDat(*image, data, context, error);
}

void XFLImage::AddToDocument(XmlElement& domDocument, const XflContext& context)
{
    const auto& image = static_cast<const zelImage&>(*modelObject);
    const std::string itemName = MakeXflItemName(image);
    const std::string path = XflLibraryPath(XflImageFolderName, itemName, context.createLibraryFolder);
    XmlElement& item = XflDocumentContainer(domDocument, "media").AddElement("DOMBitmapItem");
    // The name and href carry the library path, which depends on the folder setting, while the
    // data reference is the bare file name.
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
    // The write is skipped when the conversion fails, so the error holds the reason of the step
    // that stopped.
    return BuildBitmapMediaData(*image, data, error) && WriteDat(*image, data, context, error);
}

} // namespace kvx
