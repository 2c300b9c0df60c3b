// Any bytes taken as a movie file, walked whole, and every record and frame
// of it written as a standalone movie (a sprite's own tags, a font's pages,
// a text's fonts), every frame's placements as a one-frame movie and every
// binary-data payload as a file; each movie written is parsed again. Seed it
// with the real movies and the test movies (see README.md).
#include "scratch_movie.h"

#include "swf/parse/swf_parse.h"

namespace {

size_t ParseAgain(const std::string& path)
{
    CMySWFParse again;
    return again.ParseFile(path, false) ? again.GetRoot()->Children().size() : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMySWFParse parse;
    if (!parse.ParseFile(fuzz::WriteScratchMovie(data, size), false)) return 0;
    const std::string& out = fuzz::ScratchOutput();
    kvx::TwipsRect rect;
    size_t records = 0;
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (parse.ExportTagAsSwf(out, *record, rect, true)) records += ParseAgain(out);
        parse.ExportTagAsSwf(out, *record, rect, false);
        parse.ExportBinaryData(out, *record);
    }
    for (const auto& frame : parse.GetRoot()->Frames()) {
        if (parse.ExportTagAsSwf(out, *frame, rect, true)) records += ParseAgain(out);
        if (parse.ExportPlacementsAsMovie(out, *frame, rect, true)) records += ParseAgain(out);
    }
    return records == size_t(-1) ? 1 : 0;
}
