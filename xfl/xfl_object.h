// The base of every item of an XFL library: what the items share (the
// item's XML text, its library name, the model object it was made from,
// its linkage) and the four steps the driver and the document builder run
// on each of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kvx {

class zelObj;

class XmlElement;
struct XflContext;

class XFLObject {
public:
    XFLObject() = default;
    virtual ~XFLObject() = default;
    XFLObject(const XFLObject&) = delete;
    XFLObject& operator=(const XFLObject&) = delete;

    // Makes the item from its model object (kept in modelObject).
    virtual void Build(zelObj& object, XflContext& context) = 0;
    std::string GetXml() const { return xml; }
    // Writes xml to the library folder as name + ".xml". False, with the
    // reason, when it cannot be written.
    virtual bool WriteFiles(const XflContext& context, std::string& error);
    // Adds the item's entry below DOMDocument; the base adds none.
    virtual void AddToDocument(XmlElement& domDocument, const XflContext& context);

    // Why the item could not be built (its XML could not be written); empty
    // when it was.
    const std::string& BuildError() const { return buildError_; }

    std::string xml;
    std::string name;
    zelObj* modelObject = nullptr;
    // 0 none, 1 exported for ActionScript, 2 imported for runtime sharing.
    uint8_t linkageKind = 0;
    std::string linkageIdentifier;
    std::string linkageClassName;
    std::string linkageUrl;

protected:
    // xml := the element written as an XFL file; on failure xml stays
    // empty and the reason is kept for the driver.
    void SetXmlFrom(const XmlElement& root);
    // A media item's (bitmap, sound, font) linkage attributes. A symbol
    // bound to a class (an ActionScript 3 movie) says so by
    // "linkageClassName" alone, as the authoring tool's own documents do:
    // it ignores an identifier there.
    void SetMediaLinkage(XmlElement& item) const;
    // Writes xml as name + ".xml" to the library folder, or to its
    // sub-folder of the kind's word (made when missing) when the library
    // is sorted into folders. False, with the reason, when either fails.
    bool WriteLibraryFile(const XflContext& context, std::string_view folderWord, std::string& error) const;

private:
    std::string buildError_;
};

// A library item's DOMSymbolItem with its two namespaces and
// "sourceLibraryItemHRef" (the item name, never in a folder).
std::unique_ptr<XmlElement> NewXflSymbolItem(std::string_view name);
// The Include line of a symbol item under the document's "symbols":
// "href", "itemIcon" when one is given, "loadImmediate" "false".
void AddXflSymbolInclude(XmlElement& domDocument, std::string_view href, std::string_view itemIcon);

// The kind's library sub-folder (when library folders are on) and the bin
// folder, made for a media item's files; false with the reason otherwise.
bool MakeXflMediaFolders(const XflContext& context, std::string_view folderWord, std::string& error);

// The library file of an item: folder / name + ".xml" (or the extension
// given), the name made a safe file name (movie names may hold "/" or be "..").
std::filesystem::path XflItemFilePath(const std::filesystem::path& folder, std::string_view name,
                                      std::string_view extension = "xml");

} // namespace kvx
