#include "export/core/export_fla.h"

#include "exportkit/export_context.h"
#include "swf/parse/swf_parse.h"

namespace kvx {

bool CExportFLA::ExportMovie(const CSWFParse& movie, const std::string& target, AfterExportActions* actions)
{
    lastOptions_ = FlaWriterOptions(settings_, useMovieVersion_ ? movie.GetVersion() : 0);
    useMovieVersion_ = false;
    error_.clear();
    cancelled_ = false;

    CFLAExportCore writer(context_);
    writer.options = lastOptions_;
    const bool written = writer.ExportFla(movie, target);
    warnings_ = writer.Warnings();
    if (!written) {
        cancelled_ = writer.Result() == FlaExportResult::Cancelled || writer.Result() == FlaExportResult::Stopped;
        if (!cancelled_) error_ = writer.Error().empty() ? "the FLA document was not written" : writer.Error();
        return false;
    }
    RunAfterExportAction(target, settings_.exportedAction, actions);
    return true;
}

} // namespace kvx
