// Any bytes taken as an uncompressed movie, walked whole, and every sound
// and video stream of it turned into a file image, and every video frame
// asked whether it is a key frame in each codec. Seed it with the real
// movies and the test movies (see README.md).
#include "scratch_movie.h"

#include "swf/parse/swf_parse.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "swf/records/video_records.h"
#include "util/limits.h"

using namespace kvx;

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
        if (record->tagCode != TagCode::VideoFrame) continue;
        kvx::RecordReader in(parse.GetRecordBody(*record));
        const kvx::ByteView frame = kvx::ReadVideoFrame(in).data;
        for (uint8_t codec = 0; codec < 8; ++codec) total += kvx::IsVideoKeyFrame(codec, frame);
    }
    return total == size_t(-1) ? 1 : 0;
}
