#include "browser/core/current_movie.h"

#include "browser/core/flex_export_context.h"
#include "swf/parse/swf_parse.h"

#include <memory>

namespace {

std::unique_ptr<CMySWFParse>& Current()
{
    static std::unique_ptr<CMySWFParse> movie;
    return movie;
}

} // namespace

CMySWFParse* GetSwfParser()
{
    auto& movie = Current();
    if (!movie) movie = std::make_unique<CMySWFParse>();
    return movie.get();
}

CMySWFParse* ReplaceSwfParser()
{
    DeleteSwfParser();
    return GetSwfParser();
}

void DeleteSwfParser()
{
    // The cached Flex context points into the movie's classes.
    FreeFlexExportContext();
    Current().reset();
}

bool IsMovieOpen()
{
    const auto& movie = Current();
    return movie && !movie->GetSourcePath().empty();
}
