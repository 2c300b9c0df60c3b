/*
 * Turns a sprite or button into a library symbol and writes the main timeline through the same
 * layer builder. Build must run first: it stores the name and button flag and renders the whole
 * symbol to text in memory. WriteFiles then saves that text, and AddToDocument uses the stored
 * name and flag for the include entry. A sprite's class source is written during Build, not in
 * WriteFiles.
 */
#include "xfl/xfl_movie_clip.h"

#include "exportkit/class_files.h"
#include "exportkit/class_paths.h"
#include "exportkit/xml_element.h"
#include "model/action/zel_action.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_layers.h"
#include "xfl/xfl_names.h"

namespace kvx {

namespace {

const zelMovieClip& TimelineOf(const zelObj& object)
{
    // Whatever is not a button is cast to zelSprite unchecked, so the object must be one of these
    // two kinds.
    if (object.IsType(GObjButton)) return static_cast<const zelButton&>(object).States();
    return static_cast<const zelSprite&>(object).Timeline();
}

void BuildLayers(const zelMovieClip& timeline, XmlElement& layers, const XflContext& context)
{
    std::vector<XflLayerEntry> entries = BuildXflLayerEntries(timeline);
    BuildXflLayerList(entries, layers, context);
}

} // namespace

void XFLMovieClip::Build(zelObj& object, XflContext& context)
{
    // The flag and name come first because the header reads both. It also reads the linkage
    // fields, which Build does not set, so they must be filled in before this call.
    modelObject = &object;
    isButton_ = object.IsType(GObjButton);
    name = MakeXflItemName(object);
    const zelMovieClip& timeline = TimelineOf(object);
    std::unique_ptr<XmlElement> item = NewXflSymbolItem(name);
    BuildLayers(timeline, BuildXflSymbolHeader(*item, context), context);
    // Serialises the tree, so the header and layers have to be complete by now; later changes to
    // the item would not reach xml.
    SetXmlFrom(*item);
    if (!isButton_) classPath = WriteXflClassSource(timeline, context);
}

XmlElement& XFLMovieClip::BuildXflSymbolHeader(XmlElement& item, const XflContext& context) const
{
    if (isButton_) item.SetAttribute("symbolType", "button");
    item.SetAttribute("name", XflLibraryPath(XflSpriteFolderName, name, context.createLibraryFolder));
    if (linkageKind == 1) item.SetAttribute("linkageExportForAS", "true");
    if (!linkageIdentifier.empty()) item.SetAttribute("linkageIdentifier", linkageIdentifier);
    if (!linkageClassName.empty()) item.SetAttribute("linkageClassName", linkageClassName);
    if (!linkageUrl.empty()) item.SetAttribute("linkageExportForRS", "true").SetAttribute("linkageURL", linkageUrl);
    return item.AddElement("timeline").AddElement("DOMTimeline").SetAttribute("name", name).AddElement("layers");
}

bool XFLMovieClip::WriteFiles(const XflContext& context, std::string& error)
{
    return WriteLibraryFile(context, XflSpriteFolderName, error);
}

void XFLMovieClip::AddToDocument(XmlElement& domDocument, const XflContext& context)
{
    AddXflSymbolInclude(domDocument,
                        XflLibraryPath(XflSpriteFolderName, name + ".xml", context.createLibraryFolder),
                        isButton_ ? "0" : "");
}

void BuildXflMainTimeline(const zelMovieClip& timeline, XmlElement& timelines, const XflContext& context)
{
    BuildLayers(timeline,
                timelines.AddElement("DOMTimeline").SetAttribute("name", "Scene 1").AddElement("layers"), context);
}

std::string WriteXflClassSource(const zelMovieClip& timeline, const XflContext& context)
{
    const zelAction* action = timeline.initClipActions.get();
    // A timeline with no init clip, an init clip that defines no class, or a context without class
    // files gives an empty path, not an error.
    if (!action || !action->IsClassDefinition() || !context.classFiles) return {};
    const std::string className = action->GetClassName();
    if (!context.classFiles->WriteAs2Class(className, action->scriptText)) return {};
    return ClassProjectEntry(SafeRelativePathFromClassName(className));
}

} // namespace kvx
