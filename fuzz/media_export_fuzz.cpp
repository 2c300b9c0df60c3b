// Any bytes taken as an uncompressed movie, walked whole, and every sound
// and video stream of it turned into a file image. Seed it with the real
// movies and the test movies (see README.md).
#include "swf/parse/swf_parse.h"
#include "swf/util/limits.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The parser reads files; one scratch file per process takes each input.
const std::string& ScratchFile()
{
    static const std::string path = [] {
        char name[] = "/tmp/korvex-fuzz-media-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        return std::string(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Sounds may repeat blocks up to the cap; keep each run small.
    static kvx::ScopedLimit<uint64_t> cap(kvx::GetLimits().soundBytes, uint64_t{64} << 20);
    FILE* out = std::fopen(ScratchFile().c_str(), "wb");
    if (!out) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);

    CMySWFParse parse;
    if (!parse.ParseFile(ScratchFile(), false)) return 0;
    std::vector<uint8_t> bytes;
    size_t total = 0;
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (parse.DecodeSoundTag(bytes, *record)) total += bytes.size();
        if (parse.BuildFlvFromVideoStream(bytes, *record)) total += bytes.size();
    }
    return total == size_t(-1) ? 1 : 0;
}
