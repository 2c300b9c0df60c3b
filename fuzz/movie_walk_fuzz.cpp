// Any bytes taken as a movie file, opened header-only and walked whole:
// frames, placements, filters, control records and script blocks must come
// out without a fault, every action segment decompiled during the walk and
// listed with its bytes after it. Seed it with the real movies:
//   build/fuzz/fuzz/fuzz_movie_walk "$KORVEX_FIXTURES/swf"
#include "swf/parse/swf_parse.h"
#include "swf/parse/value_texts.h"

#include "scratch_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = WriteScratchInput(data, size);

    // The header-only browse loads only as much as its scan reads.
    CMySWFParse header;
    header.ParseFile(path, true);

    CMySWFParse parse;
    parse.SetDecompileWhileParsing(true);
    if (!parse.ParseFile(path, false)) return 0;
    size_t textBytes = 0;
    for (const kvx::SegmentPlace& place : parse.GetActionSegments())
        textBytes += place.segment->RenderText(RM_PCODE_BYTES).size();
    for (const auto& frame : parse.GetRoot()->Frames()) {
        for (const auto& entry : frame->Characters()) {
            textBytes += FormatPositionText(entry->value->matrix).size();
            textBytes += FormatScaleText(entry->value->matrix).size();
            textBytes += FormatColorTransformText(entry->value->colorTransform).size();
        }
    }
    return textBytes == size_t(-1) ? 1 : 0;
}
