/*
 * Exports a loaded movie piece by piece: one movie per definition under the root, then two per
 * frame, the frame itself and its placements. Each goes through one lambda that checks the running
 * totals, claims a file name, exports and reports. Its result says whether the run may go on, not
 * whether the export worked, so one failed export does not end the set.
 */
#include "swf/parse/standalone_movie_set.h"

#include "swf/parse/swf_parse.h"
#include "swf/parse/tag_table.h"
#include "util/file_replace_batch.h"
#include "util/limits.h"
#include "util/unique_file_names.h"

#include <filesystem>

namespace kvx {

bool WriteStandaloneMovies(CSWFParse& parse, const std::string& folder, const StandaloneMovieReport& report,
                           std::string& error)
{
    const uint64_t cap = GetLimits().standaloneMovieBytes.load();
    const uint64_t fileCap = GetLimits().standaloneMovieFiles.load();
    uint64_t bytes = 0, files = 0;
    UniqueFileNames names;
    const auto write = [&](const std::string& name, auto&& exporter) {
        // Checked before the export because a size is known only once written, so the last movie
        // may carry the total past the byte cap. With a file cap of 3, a set of exactly three
        // succeeds; a fourth request stops it.
        if (bytes >= cap || files >= fileCap) return false;
        const std::string path = (std::filesystem::path(folder) / names.Claim(name, "swf")).string();
        TwipsRect rect;
        const bool written = exporter(path, rect);
        if (written) {
            bytes += FileReplaceBatch::WrittenSize(path);
            ++files;
        }
        // A failed export adds to neither total.
        report(path, written ? &rect : nullptr);
        return true;
    };
    bool whole = true;
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (!IsDefinitionTag(record->tagCode)) continue;
        whole = write(record->FormatLabel(true, false), [&](const std::string& path, TwipsRect& rect) {
            return parse.ExportTagAsSwf(path, *record, rect, true);
        });
        if (!whole) break;
    }
    const auto& frames = parse.GetRoot()->Frames();
    for (size_t i = 0; i < frames.size() && whole; ++i) {
        const CSWFFrame& frame = *frames[i];
        const std::string number = std::to_string(i + 1);
        whole = write("frame " + number, [&](const std::string& path, TwipsRect& rect) {
            return parse.ExportTagAsSwf(path, frame, rect, true);
        });
        whole = whole && write("placements " + number, [&](const std::string& path, TwipsRect& rect) {
            return parse.ExportPlacementsAsMovie(path, frame, rect, true);
        });
    }
    if (whole) return true;
    // When both caps are reached, the file cap is the one named.
    if (files >= fileCap)
        error = "stopped: " + std::to_string(files) + " movies written, the cap on their number (one per definition "
                "and two per frame)";
    else
        error = "stopped: the movies written hold " + std::to_string(bytes) + " bytes, past the cap of " +
                std::to_string(cap) + " (each holds every character it shows)";
    return whole;
}

} // namespace kvx
