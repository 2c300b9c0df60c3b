// The input as an FLV file read for the Movie Info page: header, duration
// (by the last tag's size or by a walk), first video and audio tags. Aborts
// when a read asks for bytes outside the file or a fact could not come
// from it.
#include "appcore/video_file.h"

#include <cstdlib>
#include <cstring>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvx::FlvByteSource source;
    source.length = size;
    source.read = [data, size](uint64_t offset, void* out, size_t count) {
        if (offset > size || count > size - offset) std::abort();
        std::memcpy(out, data + offset, count);
        return true;
    };
    const kvx::FlvMediaInfo info = kvx::ReadFlvMediaInfo(source);
    if (info.fileLength != size) std::abort();
    // Timestamps hold 24 bits here.
    if (info.duration < -1 || info.duration > 0xFFFFFF) std::abort();
    if (info.videoCodecId > 15 || info.soundFormat > 15 || info.soundRateIndex > 3) std::abort();
    if (info.hasAudio != (info.sampleSize == 8 || info.sampleSize == 16)) std::abort();
    return 0;
}
