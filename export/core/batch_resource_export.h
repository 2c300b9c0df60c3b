// The batch's resource leg: every record of the batch movie's root whose
// category the batch enables goes into a folder named after the category,
// in the category's format: the movie layer's writers (a movie of the
// record, the image, sound or video file, the text), the authoring writers
// (SVG, shape file, FLA, sprite as HTML5), then the main timeline's frames
// and the movie's scripts. Every file the leg meant to write is counted,
// written or not, so the batch reports a movie as exported only when all
// its files were written; a category with nothing to write counts nothing.
#pragma once

#include <functional>
#include <string>

namespace kvx {

class CMySWFParse;

class AuthoringWriters;
struct BatchExportSettings;
struct ScriptTextOptions;

struct BatchResourceReport {
    int written = 0;
    int notWritten = 0;
};

// `showError` tells the user about a folder that cannot be made. Stops
// at a Cancel of the batch or of the overwrite prompt.
BatchResourceReport BatchExportResources(const BatchExportSettings& settings, CMySWFParse& movie,
                                         const std::string& folder, AuthoringWriters& writers,
                                         const ScriptTextOptions& scriptOptions,
                                         const std::function<void(const std::u16string&)>& showError);

} // namespace kvx
