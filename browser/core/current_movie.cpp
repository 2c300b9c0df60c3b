/*
 * Owns the current movie and its scripts in two function-local statics, each filled on first
 * request. Replacing or setting a movie goes through DeleteSwfParser, which drops what was derived
 * from the old movie before the next one takes its place.
 */
#include "browser/core/current_movie.h"

#include "as3/movie_abc_files.h"
#include "browser/core/flex_export_context.h"
#include "swf/parse/swf_parse.h"

#include <memory>

namespace kvx {

namespace {

std::unique_ptr<CMySWFParse>& Current()
{
    static std::unique_ptr<CMySWFParse> movie;
    return movie;
}

std::unique_ptr<MovieScripts>& CurrentScripts()
{
    static std::unique_ptr<MovieScripts> scripts;
    return scripts;
}

} // namespace

MovieScripts::MovieScripts(const CMySWFParse& movie) : segments(movie), abcFiles(kvx::MakeAbcFiles(movie)) {}

MovieScripts& GetMovieScripts()
{
    auto& scripts = CurrentScripts();
    // With no movie yet, GetSwfParser makes the empty one here, and the scripts built from it stay
    // cached until DeleteSwfParser.
    if (!scripts) scripts = std::make_unique<MovieScripts>(*GetSwfParser());
    return *scripts;
}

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

void SetSwfParser(std::unique_ptr<CMySWFParse> movie)
{
    DeleteSwfParser();
    Current() = std::move(movie);
}

void DeleteSwfParser()
{
    // The cached Flex context points into the movie's classes.
    FreeFlexExportContext();
    // The scripts were built from the movie, so they go before it.
    CurrentScripts().reset();
    Current().reset();
}

bool IsMovieOpen()
{
    const auto& movie = Current();
    return movie && !movie->GetSourcePath().empty();
}

} // namespace kvx
