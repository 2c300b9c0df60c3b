#include "browser/core/unreadable_movie.h"

#include "swf/parse/swf_base_parse.h"

namespace kvx {

namespace {

constexpr unsigned kCorruptMovie = 62110;  // "The swf file "%s" is corrupted."
constexpr unsigned kLzmaMovie = 62190;     // "The swf file "%s" is compressed with LZMA, ..."

} // namespace

unsigned UnreadableMovieMessage(const CSWFBaseParse& movie)
{
    return movie.GetLoadFailure() == LoadFailure::LzmaCompressed ? kLzmaMovie : kCorruptMovie;
}

} // namespace kvx
