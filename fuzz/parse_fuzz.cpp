// Any bytes taken as a movie file, as korvex-cli takes one: opened header-only,
// then parsed whole (frames, placements, filters, control records and script
// blocks), every action segment rendered in the three modes and every ABC
// block read and its method bodies decompiled as their classes write them.
#include "scratch_movie.h"

#include "as2/code_formatter.h"
#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/value_texts.h"

namespace {

size_t RenderSegments(const CSWFParse& parse)
{
    size_t textBytes = 0;
    for (const kvx::SegmentPlace& place : parse.GetActionSegments())
        for (RenderMode mode : {RM_SOURCE, RM_PCODE, RM_PCODE_BYTES})
            textBytes += place.segment->RenderText(mode).size();
    return textBytes;
}

// Every method body with the block's first class as its owner (names through
// its imports), in plain and HTML mode.
void RenderClasses(const CSWFParse& parse)
{
    for (const auto& file : parse.GetAbcFiles()) {
        file->Parse(false);
        for (kvx::FormatMode mode : {kvx::FormatMode::kPlain, kvx::FormatMode::kHtml}) {
            kvx::FormatModeScope scope(mode);
            for (const AS3ClassSource& c : file->GetClassSources()) c.GetFullName();
            for (const AS3MethodBody& body : file->GetMethodBodies()) {
                CAS3Decompiler decompiler(file.get(), nullptr, body.code);
                decompiler.GetContext().InitMethod(file->GetClassSource(0), file->GetMethodInfo(body.method), "f");
                decompiler.Decompile();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz::WriteScratchMovie(data, size);

    // The header-only browse loads only as much as its scan reads.
    CMySWFParse header;
    header.ParseFile(path, true);

    CMySWFParse parse;
    parse.SetDecompileWhileParsing(true);
    if (!parse.ParseFile(path, false)) return 0;
    size_t textBytes = RenderSegments(parse);
    RenderClasses(parse);
    for (const auto& frame : parse.GetRoot()->Frames()) {
        for (const auto& entry : frame->Characters()) {
            textBytes += FormatPositionText(entry->value->matrix).size();
            textBytes += FormatScaleText(entry->value->matrix).size();
            textBytes += FormatColorTransformText(entry->value->colorTransform).size();
        }
    }
    return textBytes == size_t(-1) ? 1 : 0;
}
