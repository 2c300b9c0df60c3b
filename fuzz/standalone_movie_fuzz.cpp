// Any bytes taken as a movie file, walked whole, and some records and frames
// of it, spread over the movie, written as standalone movies (a sprite's own
// tags, a font's pages, a text's fonts), those frames' placements as
// one-frame movies and those records' binary-data payloads as files; each
// movie written is parsed again. Seed it with the real movies and the test
// movies (see README.md).
#include "scratch_movie.h"

#include "swf/parse/swf_parse.h"

#include <algorithm>

namespace kvx {

namespace {

// A movie written for one record or frame can hold most of the source movie
// (a frame takes every definition before it), so writing them all costs the
// square of the movie's size: a few, spread over it, keep an input within
// its second while the fuzzer can still move any record under them.
constexpr size_t kRecordsWritten = 16;
constexpr size_t kFramesWritten = 4;

// At most `most` of the items, evenly spaced from the first.
template <class Items, class Visit>
void ForSpreadItems(const Items& items, size_t most, Visit visit)
{
    const size_t step = std::max<size_t>(1, (items.size() + most - 1) / most);
    for (size_t i = 0; i < items.size(); i += step) visit(*items[i]);
}

size_t ParseAgain(const std::string& path)
{
    CMySWFParse again;
    return again.ParseFile(path, false) ? again.GetRoot()->Children().size() : 0;
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMySWFParse parse;
    if (!parse.ParseFile(fuzz::WriteScratchMovie(data, size), false)) return 0;
    const std::string& out = fuzz::ScratchOutput();
    kvx::TwipsRect rect;
    size_t records = 0;
    ForSpreadItems(parse.GetRoot()->Children(), kRecordsWritten, [&](const CSWFTag& record) {
        if (parse.ExportTagAsSwf(out, record, rect, true)) records += ParseAgain(out);
        parse.ExportTagAsSwf(out, record, rect, false);
        parse.ExportBinaryData(out, record);
    });
    ForSpreadItems(parse.GetRoot()->Frames(), kFramesWritten, [&](const CSWFFrame& frame) {
        if (parse.ExportTagAsSwf(out, frame, rect, true)) records += ParseAgain(out);
        if (parse.ExportPlacementsAsMovie(out, frame, rect, true)) records += ParseAgain(out);
    });
    return records == size_t(-1) ? 1 : 0;
}
