// Any bytes taken as a movie file, as korvex-cli takes one: opened header-only,
// then parsed whole (frames, placements, filters, control records and script
// blocks), every action segment rendered in the three modes and every class
// of every ABC block written as its file in the three modes. Inflated movies
// are capped at the input size the fuzzer is run with (-max_len=65536): the
// text grows with the movie, and a bigger one takes longer than an input may.
#include "scratch_movie.h"

#include "as2/movie_segments.h"
#include "as3/abc_file.h"
#include "as3/movie_abc_files.h"
#include "as3/class_source.h"
#include "as3/writer_state.h"
#include "swf/parse/swf_parse.h"
#include "script/code_formatter.h"
#include "swf/parse/value_texts.h"
#include "util/limits.h"

namespace kvx {

namespace {

size_t RenderSegments(const CSWFParse& parse)
{
    size_t textBytes = 0;
    // The flag set below renders every segment's source as it is made.
    const kvx::MovieSegments segments(parse);
    for (const kvx::SegmentPlace& place : segments.Places())
        for (RenderMode mode : {RM_SOURCE, RM_PCODE, RM_PCODE_BYTES})
            textBytes += place.segment->RenderText(mode).size();
    return textBytes;
}

// Every class of every ABC block as its file, in the three output modes,
// and its source in HTML mode too.
size_t RenderClasses(const CSWFParse& parse)
{
    size_t textBytes = 0;
    for (const auto& file : kvx::MakeAbcFiles(parse)) {
        file->Parse(false);
        for (const AS3ClassSource& c : file->GetClassSources()) {
            for (int mode : {AS3_SOURCE, AS3_PCODE, AS3_PCODE_BYTES}) textBytes += c.GetSourceText(1, mode, 1, 0, 4).size();
            kvx::FormatModeScope html(kvx::FormatMode::kHtml);
            textBytes += c.GetSourceText(1, AS3_SOURCE, 1, 0, 4).size();
        }
    }
    return textBytes;
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kvx::ScopedLimit<uint64_t> cap(kvx::GetLimits().inflatedMovieBytes, uint64_t{65536});
    const std::string& path = fuzz::WriteScratchMovie(data, size);

    // The header-only browse loads only as much as its scan reads.
    CMySWFParse header;
    header.ParseFile(path, true);

    CMySWFParse parse;
    parse.SetDecompileWhileParsing(true);
    if (!parse.ParseFile(path, false)) return 0;
    size_t textBytes = RenderSegments(parse);
    textBytes += RenderClasses(parse);
    for (const auto& frame : parse.GetRoot()->Frames()) {
        for (const auto& entry : frame->Characters()) {
            textBytes += FormatPositionText(entry.value->matrix).size();
            textBytes += FormatScaleText(entry.value->matrix).size();
            textBytes += FormatColorTransformText(entry.value->colorTransform).size();
        }
    }
    return textBytes == size_t(-1) ? 1 : 0;
}
