// Any bytes taken as an uncompressed movie, walked whole, and every sound
// and video stream of it turned into a file image. Seed it with the real
// movies and the test movies (see README.md).
#include "scratch_movie.h"

#include "swf/parse/swf_parse.h"
#include "util/limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Sounds may repeat blocks up to the cap; keep each run small.
    static kvx::ScopedLimit<uint64_t> cap(kvx::GetLimits().soundBytes, uint64_t{64} << 20);
    CMySWFParse parse;
    if (!parse.ParseFile(fuzz::WriteScratchMovie(data, size), false)) return 0;
    std::vector<uint8_t> bytes;
    size_t total = 0;
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (parse.DecodeSoundTag(bytes, *record)) total += bytes.size();
        if (parse.BuildFlvFromVideoStream(bytes, *record)) total += bytes.size();
    }
    return total == size_t(-1) ? 1 : 0;
}
