/*
 * Turns the settings record into the publish profile: one root, one profile, and in it a format
 * group followed by a Flash group. Record fields supply the values that can differ between
 * exports, and the rest is fixed text. The tree is built completely in memory and rendered to the
 * output in a single step at the end. Building does not change the record.
 */
#include "xfl/xfl_publish_settings.h"

#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "xfl/xfl_xml.h"

#include <string_view>

namespace kvx {

namespace {

struct LibraryPathEntry {
    std::string_view swcPath;
    std::string_view linkage;
};

// Rows are written in this order. The textLayout entry is not among them because it needs an extra
// attribute and a URL element that this record has no place for.
constexpr LibraryPathEntry kLibraryPath[] = {
    {"$(AppConfig)/ActionScript 3.0/libs", "merge"},
    {"$(AppConfig)/ActionScript 3.0/Classes", "external"},
    {"$(AppConfig)/Component Source/ActionScript 3.0/User Interface", "external"},
    {"$(AppConfig)/Component Source/ActionScript 3.0/FLVPlayback", "external"},
    {"$(AppConfig)/Component Source/ActionScript 3.0/FLVPlaybackCaptioning", "external"},
    {".", "external"},
};

// On and off settings go through here too, as integers, so they are written as numbers and not as
// words.
void AddInt(XmlElement& parent, std::string name, int32_t value) { parent.AddTextElement(std::move(name), FormatXflInt(value)); }

void AddLibraryPath(XmlElement& properties)
{
    XmlElement& libraryPath = properties.AddElement("LibraryPath");
    for (const LibraryPathEntry& entry : kLibraryPath) {
        XmlElement& element = libraryPath.AddElement("library-path-entry");
        element.AddTextElement("swc-path", entry.swcPath);
        element.AddTextElement("linkage", entry.linkage);
    }
    XmlElement& textLayout = libraryPath.AddElement("library-path-entry");
    textLayout.AddTextElement("swc-path", "$(AppConfig)/ActionScript 3.0/libs/11.0/textLayout.swc");
    textLayout.AddTextElement("linkage", "rsl").SetAttribute("usesDefault", "true");
    textLayout.AddTextElement("rsl-url", "textLayout_1.0.0.591.swf");
}

} // namespace

void XflPublishSettings::BuildXml(std::string& out) const
{
    XmlElement root("flash_profiles");
    XmlElement& profile = root.AddElement("flash_profile").SetAttribute("version", "1.0").SetAttribute("name", "Default");

    XmlElement& format = profile.AddElement("PublishFormatProperties").SetAttribute("enabled", "true");
    AddInt(format, "defaultNames", defaultNames);
    AddInt(format, "flash", flashEnabled);
    AddInt(format, "flashDefaultName", flashDefaultName);
    format.AddTextElement("flashFileName", flashFileName);

    XmlElement& flash = profile.AddElement("PublishFlashProperties").SetAttribute("enabled", "true");
    AddInt(flash, "Version", playerVersion);
    // Fixed text: changing playerVersion alters the Version element above but not this one.
    flash.AddTextElement("ExternalPlayer", "10");
    AddInt(flash, "ActionScriptVersion", actionScriptVersion);
    flash.AddTextElement("PackageExportFrame", "1");
    flash.AddTextElement("PackagePaths", "$(LocalData)/Classes;.");
    // The adjacent literals join into one list separated by semicolons. The first break falls
    // inside "ActionScript 3.0", so the blank that ends the first piece must stay. The list names
    // the same five places, in the same order, as the "external" rows of kLibraryPath; keep the
    // two in step.
    flash.AddTextElement("AS3PackagePaths",
                         "$(AppConfig)/ActionScript 3.0/Classes;$(AppConfig)/Component Source/ActionScript "
                         "3.0/User Interface;$(AppConfig)/Component Source/ActionScript 3.0/FLVPlayback;"
                         "$(AppConfig)/Component Source/ActionScript 3.0/FLVPlaybackCaptioning;.");
    AddInt(flash, "CompressMovie", compressMovie);
    // Text settings are written even when empty, so a document without a class still gets its
    // DocumentClass element.
    flash.AddTextElement("DocumentClass", documentClass);
    flash.AddTextElement("AS3ConfigConst", as3ConfigConst);
    AddInt(flash, "AS3Optimize", as3Optimize);
    flash.AddTextElement("DefaultLibraryLinkage", defaultLibraryLinkage);
    flash.AddTextElement("RSLPreloaderMethod", rslPreloaderMethod);
    flash.AddTextElement("RSLPreloaderSWF", rslPreloaderSwf);
    flash.AddTextElement("IncludeXMP", "1");
    flash.AddTextElement("AS3Strict", "0");
    flash.AddTextElement("AS3AutoDeclare", "0");
    flash.AddTextElement("AS3Flags", "4");
    AddLibraryPath(flash);
    flash.AddTextElement("LibraryVersions", libraryVersions);

    // Every name above is fixed and valid, so the write cannot fail.
    std::string error;
    WriteXflXml(root, out, error);
}

} // namespace kvx
