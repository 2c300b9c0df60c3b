// Converting one movie file to an FLA document outside the resource tree:
// the program's window-less "-fla" run. The steps report through a sink
// so that the caller decides where messages and progress go.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace kvx {

struct FlaExportSettings;

// The folder of the movie, "~" and its file name with the extension
// replaced by ".fla": "m/intro.swf" gives "m/~intro.fla", "intro.swf"
// gives "./~intro.fla".
std::string DefaultFlaPath(std::string_view swfPath);

struct FlaConversionSink {
    // One message for the user (already formatted and translated).
    std::function<void(const std::u16string& text)> message;
    // What is wrong with a movie that converts all the same: "the movie is
    // cut short: N of M bytes".
    std::function<void(const std::string& text)> warning;
    // (stage, value) of the parse and of the export; see ExportContext::progress.
    std::function<void(int stage, int value)> parseProgress;
    std::function<void(int stage, int value)> exportProgress;
};

// Parses the movie and writes it as an FLA document at `target` (the
// default path when empty). True when the document was written; every
// failure tells the sink why (a cancelled run says nothing). An existing
// document is replaced only by a complete new one.
bool ConvertSwfToFla(const std::string& swfPath, std::string target, const FlaExportSettings& settings,
                     const std::atomic<bool>& cancel, const FlaConversionSink& sink);

} // namespace kvx
