// The batch's resource leg: every record of the batch movie's root whose
// category the batch enables goes into a folder named after the category,
// in the category's format, through the movie layer's writers (a movie of
// the record, the image, sound or video file). Formats that need a writer
// this leg does not have (SVG, shape file, FLA, HTML5, text, scripts,
// frames) are counted as not written, so the batch does not report the
// movie as exported.
#pragma once

#include <functional>
#include <string>

class CSWFParse;

namespace kvx {

struct BatchExportSettings;

struct BatchResourceReport {
    int written = 0;
    int notWritten = 0;
};

// `showError` tells the user about a folder that cannot be made. Stops
// at a Cancel of the batch or of the overwrite prompt.
BatchResourceReport BatchExportResources(const BatchExportSettings& settings, CSWFParse& movie,
                                         const std::string& folder,
                                         const std::function<void(const std::u16string&)>& showError);

} // namespace kvx
