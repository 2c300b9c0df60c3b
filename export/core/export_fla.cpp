/*
 * Turns a parsed movie into a document and keeps the outcome for the caller to ask about.
 * CExportFLA runs a fresh writer for each export and copies warnings and error out before that
 * writer is gone. WriteSingleMovieDocument chooses between it and the XFL packer by version index.
 */
#include "export/core/export_fla.h"

#include "exportkit/export_context.h"
#include "swf/parse/swf_parse.h"
#include "xfl/packing/xfl_packing.h"

namespace kvx {

bool CExportFLA::ExportMovie(const CSWFParse& movie, const std::string& target, AfterExportActions* actions)
{
    lastOptions_ = FlaWriterOptions(settings_, useMovieVersion_ ? movie.GetVersion() : 0);
    // Cleared before the writer runs, so the request is used up even when this export fails.
    useMovieVersion_ = false;
    error_.clear();
    cancelled_ = false;

    CFLAExportCore writer(context_);
    writer.options = lastOptions_;
    const bool written = writer.ExportFla(movie, target);
    // Taken before the result is tested, so a failed export has its warnings too.
    warnings_ = writer.Warnings();
    if (!written) {
        // Both results leave error_ empty, which tells them from a failure; a failure gets a
        // general text when the writer gives none.
        cancelled_ = writer.Result() == FlaExportResult::Cancelled || writer.Result() == FlaExportResult::Stopped;
        if (!cancelled_) error_ = writer.Error().empty() ? "the FLA document was not written" : writer.Error();
        return false;
    }
    RunAfterExportAction(target, settings_.exportedAction, actions);
    return true;
}

bool WriteSingleMovieDocument(ExportContext& context, const CSWFParse& movie, const std::string& target,
                              const FlaExportSettings& settings, std::string& error)
{
    if (settings.versionIndex == kXflVersionIndex) {
        XflPackingOptions packing;
        packing.motionPrecision = settings.motionAnalysePrecision;
        packing.generateGuideLine = settings.generateGuideLine != 0;
        packing.createLibraryFolder = settings.createLibraryFolder != 0;
        packing.convertStaticTextToShape = settings.convertStaticTextToShape != 0;
        packing.convertMorphShapeToShapes = settings.convertMorphShapeToShapes != 0;
        std::vector<std::string> problems;
        const bool written = ExportMovieAsXfl(context, movie, target, packing, problems);
        // Only the first problem is passed on. The return value, not this text, tells whether the
        // document was written.
        if (!problems.empty()) error = problems.front();
        return written;
    }
    CExportFLA exporter(context, settings);
    const bool written = exporter.ExportMovie(movie, target, nullptr);
    error = exporter.Error();
    return written;
}

} // namespace kvx
