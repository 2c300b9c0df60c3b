// The FLA exporter front: copies the FLA export settings into the FLA
// writer, runs it on a parsed movie and then does what the settings ask
// after a written document (open it, offer to open it, or nothing).
#pragma once

#include "export/core/fla_export_settings.h"
#include "xfl/packing/xfl_packing.h"

#include <string>
#include <vector>

namespace kvx {

class CSWFParse;

struct ExportContext;

class CExportFLA {
public:
    CExportFLA(ExportContext& context, const FlaExportSettings& settings) : context_(context), settings_(settings) {}

    // The next export takes the FLA version from the movie's SWF version.
    void UseMovieVersionOnce() { useMovieVersion_ = true; }
    bool UsesMovieVersion() const { return useMovieVersion_; }

    // True when the writer finished the document at `target` without failure
    // or cancellation; only then runs the after-export action of the
    // settings (none without `actions`).
    bool ExportMovie(const CSWFParse& movie, const std::string& target, AfterExportActions* actions);

    // The writer's options of the last export.
    const FlaExportOptions& LastOptions() const { return lastOptions_; }
    // Why the last export failed; empty when it was written or cancelled.
    const std::string& Error() const { return error_; }
    bool Cancelled() const { return cancelled_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }

private:
    ExportContext& context_;
    const FlaExportSettings& settings_;
    bool useMovieVersion_ = false;
    FlaExportOptions lastOptions_;
    std::string error_;
    bool cancelled_ = false;
    std::vector<std::string> warnings_;
};

// The version choice of the zipped XFL document (CS5).
inline constexpr int kXflVersionIndex = 5;

// The document of the single-movie export for the settings: the binary FLA
// document, or for the last version choice (CS5) the zipped XFL document,
// with no after-export action. False, with the reason in `error` unless
// the export was cancelled, when it was not written.
bool WriteSingleMovieDocument(ExportContext& context, const CSWFParse& movie, const std::string& target,
                              const FlaExportSettings& settings, std::string& error);

} // namespace kvx
