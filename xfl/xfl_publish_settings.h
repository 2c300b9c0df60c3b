// "PublishSettings.xml": the authoring tool's publish profile of the
// document. One record per export, starting from the defaults; the driver
// sets the file name, the ActionScript version and the document class.
#pragma once

#include <cstdint>
#include <string>

namespace kvx {

struct XflPublishSettings {
    std::string flashFileName = "default.swf";
    int32_t defaultNames = 1;
    int32_t flashEnabled = 1;
    int32_t flashDefaultName = 1;
    int32_t playerVersion = 10;
    int32_t actionScriptVersion = 3;
    std::string documentClass;
    std::string libraryVersions;
    std::string as3ConfigConst = "CONFIG::FLASH_AUTHORING=\"true\"";
    int32_t compressMovie = 1;
    int32_t as3Optimize = 1;
    std::string defaultLibraryLinkage = "rsl";
    std::string rslPreloaderMethod = "wrap";
    std::string rslPreloaderSwf = "$(AppConfig)/ActionScript 3.0/rsls/loader_animation.swf";

    // The file text (byte-order mark first) into `out`.
    void BuildXml(std::string& out) const;
};

} // namespace kvx
