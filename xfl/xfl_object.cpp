/*
 * Carries the steps that library items share: an element tree becomes text in SetXmlFrom, and
 * WriteLibraryFile later saves that text. The two are separate calls, so the tree can be dropped
 * once the text exists. Failures while rendering are kept in the item, while failures on disk are
 * returned to the caller with a reason.
 */
#include "xfl/xfl_object.h"

#include "exportkit/xml_element.h"
#include "exportkit/xml_writer.h"
#include "util/path_name.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_document.h"
#include "xfl/xfl_names.h"
#include "xfl/xfl_xml.h"

#include <vector>

namespace kvx {

bool XFLObject::WriteFiles(const XflContext& context, std::string& error)
{
    // The empty folder word keeps the file directly in the library folder, even when the library
    // is sorted into folders.
    return WriteLibraryFile(context, {}, error);
}

bool XFLObject::WriteLibraryFile(const XflContext& context, std::string_view folderWord, std::string& error) const
{
    std::filesystem::path folder = context.libraryFolder;
    if (context.createLibraryFolder && !folderWord.empty()) {
        folder /= folderWord;
        // The sub-folder has to exist before the file is written into it, so a failure here ends
        // the call early.
        if (!context.MakeDocumentFolder(folder)) {
            error = "cannot make the folder " + folder.string();
            return false;
        }
    }
    const std::filesystem::path file = XflItemFilePath(folder, name);
    if (context.WriteDocumentFile(file, xml)) return true;
    error = "cannot write " + file.string();
    return false;
}

void XFLObject::AddToDocument(XmlElement&, const XflContext&) {}

void XFLObject::SetMediaLinkage(XmlElement& item) const
{
    if (linkageKind == 1) {
        item.SetAttribute("linkageExportForAS", "true");
        // Exactly one of the two attributes is written: the class name wins, and the identifier is
        // used only when there is no class.
        if (linkageClassName.empty())
            item.SetAttribute("linkageIdentifier", linkageIdentifier);
        else
            item.SetAttribute("linkageClassName", linkageClassName);
    }
    // Depends on the URL alone, so an item of any linkageKind can carry it.
    if (!linkageUrl.empty()) item.SetAttribute("linkageExportForRS", "true").SetAttribute("linkageURL", linkageUrl);
}

bool MakeXflMediaFolders(const XflContext& context, std::string_view folderWord, std::string& error)
{
    std::vector<std::filesystem::path> folders = {context.binFolder};
    // Put in front so that the library folder is made before the bin folder. The loop stops at the
    // first failure and leaves folders already made in place.
    if (context.createLibraryFolder) folders.insert(folders.begin(), context.libraryFolder / folderWord);
    for (const std::filesystem::path& folder : folders) {
        if (!context.MakeDocumentFolder(folder)) {
            error = "cannot make the folder " + folder.string();
            return false;
        }
    }
    return true;
}

void XFLObject::SetXmlFrom(const XmlElement& root)
{
    // Both are cleared first so that a second build keeps neither old text nor an old error.
    xml.clear();
    buildError_.clear();
    if (!WriteXflXml(root, xml, buildError_)) buildError_ = "item \"" + name + "\": " + buildError_;
}

std::unique_ptr<XmlElement> NewXflSymbolItem(std::string_view name)
{
    auto item = std::make_unique<XmlElement>("DOMSymbolItem");
    item->SetAttribute("xmlns", XflNamespaceUri)
        .SetAttribute("xmlns:xsi", XflSchemaInstanceUri)
        .SetAttribute("sourceLibraryItemHRef", name);
    return item;
}

void AddXflSymbolInclude(XmlElement& domDocument, std::string_view href, std::string_view itemIcon)
{
    XmlElement& include = XflDocumentContainer(domDocument, "symbols").AddElement("Include");
    include.SetAttribute("href", href);
    if (!itemIcon.empty()) include.SetAttribute("itemIcon", itemIcon);
    include.SetAttribute("loadImmediate", "false");
}

std::filesystem::path XflItemFilePath(const std::filesystem::path& folder, std::string_view name,
                                      std::string_view extension)
{
    // Only the name is made safe; the folder is used as given.
    return folder / SafeFileName(name, extension);
}

} // namespace kvx
