/*
 * Parses a movie file with a tag listener that passes the context's cancel request on to the
 * parser.
 */
#include "exportkit/movie_read.h"

#include "exportkit/export_context.h"
#include "swf/parse/swf_parse.h"

namespace kvx {

bool ReadMovieForExport(CSWFParse& movie, const std::string& path, const ExportContext& context, std::string& error)
{
    movie.SetTagListener([&movie, &context](const TagVisit&) {
        if (context.Cancelled()) movie.SetCancelFlag(true);
    });
    const bool read = movie.ParseFile(path, false) && movie.GetRoot() && !context.Cancelled();
    // The lambda refers to the context, which the movie may outlive, so it must not stay
    // registered.
    movie.SetTagListener(nullptr);
    if (!read) error = context.Cancelled() ? "the export was cancelled" : movie.GetLoadError();
    return read;
}

} // namespace kvx
