// Any bytes taken as a movie, parsed whole and imported into the movie
// model with glyph outlines on (fonts, texts as glyph sprites, timelines,
// sounds, clip actions). Inflated movies are capped at the input size the
// fuzzer is run with (-max_len=65536).
#include "model/import/import_movie.h"
#include "model/object/data_keeper.h"
#include "swf/parse/swf_parse.h"
#include "util/limits.h"

#include <span>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kvx::ScopedLimit<uint64_t> cap(kvx::GetLimits().inflatedMovieBytes, uint64_t{65536});
    CMySWFParse movie;
    movie.SetSourceFileName("fuzz.swf");
    if (!movie.ParseBytes(std::span(data, size), false)) return 0;
    const ModelRun run;
    const kvx::ImportedMovie imported = kvx::ImportSWF(movie, {.glyphOutlines = true});
    return imported.complete ? 0 : 1;
}
