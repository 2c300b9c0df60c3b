// The texts of ActionScript 1/2 blocks: one block, a whole timeline or one
// frame, in a display mode, with or without the header comments.
#include "browser/core/script_texts.h"

#include "as2/action_segment.h"
#include "swf/parse/swf_parse.h"

namespace kvx {

namespace {

// Ends its own line but leaves no empty one. The line break that opens each segment and each frame
// line supplies that, and SegmentScriptText adds one by hand.
constexpr char kHeader[] = "// Action script...\r\n";

// Mode 1 is p-code and mode 2 p-code with bytes; any other value falls back to source, the only
// mode that uses the options. A null text becomes an empty string, so callers always get a valid
// one.
std::string SegmentModeText(CSWFActionSegment& segment, int mode, const ScriptTextOptions& options)
{
    const char* text = nullptr;
    switch (mode) {
    case 1: text = segment.GetPcodeText(); break;
    case 2: text = segment.GetPcodeBytesText(); break;
    default:
        text = segment.GetDecompiledText(options.insertComments ? 1 : 0, options.braceOnSameLine,
                                         options.indentWidth);
        break;
    }
    return text ? text : "";
}

// Step 2 of the record text: each segment, set apart by an empty line with
// comments and followed by one without.
void AppendSegment(std::string& text, const std::string* body, const ScriptTextOptions& options)
{
    // A block without a text adds nothing at all, not even the line break. For the bodies "a" and
    // "b" the result is "\r\na\r\nb" with comments and "a\r\nb\r\n" without.
    if (!body) return;
    if (options.insertComments) text += "\r\n";
    text += *body;
    if (!options.insertComments) text += "\r\n";
}

// Frame numbers count from 0, so frame 0 prints as "Frame 1". The line has no break at its end,
// because the segment that follows starts with one.
std::string FrameLine(uint32_t frameNumber) { return "\r\n// [Action in Frame " + std::to_string(frameNumber + 1) + "]"; }

// The texts of one call, each segment rendered where it is met.
SegmentTextLookup RenderEach(int mode, const ScriptTextOptions& options, const SegmentLookup& segmentOf,
                             std::string& scratch)
{
    // Everything but the mode is captured by reference, so the options, the lookup and scratch
    // must outlive the returned function. The mode is copied because it is a parameter of this
    // call. Each call overwrites scratch, so a returned text is good only until the next block is
    // rendered, and AppendSegment copies it at once.
    return [&, mode](const ActionBlock& block) -> const std::string* {
        CSWFActionSegment* segment = segmentOf(block);
        if (!segment) return nullptr;
        scratch = SegmentModeText(*segment, mode, options);
        return &scratch;
    };
}

} // namespace

std::string SegmentScriptText(CSWFActionSegment& segment, int mode, const ScriptTextOptions& scriptOptions)
{
    return SegmentScriptText(SegmentModeText(segment, mode, scriptOptions), scriptOptions);
}

std::string SegmentScriptText(const std::string& body, const ScriptTextOptions& scriptOptions)
{
    std::string text;
    if (scriptOptions.insertComments) text = std::string(kHeader) + "\r\n";
    return text + body;
}

std::string OwnerScriptText(const CSWFSpriteTag& record, int mode, const ScriptTextOptions& scriptOptions,
                            const SegmentLookup& SegmentOf)
{
    // Declared here so that it lives as long as the lookup that writes into it.
    std::string scratch;
    return OwnerScriptText(record, scriptOptions, RenderEach(mode, scriptOptions, SegmentOf, scratch));
}

std::string OwnerScriptText(const CSWFSpriteTag& record, const ScriptTextOptions& scriptOptions,
                            const SegmentTextLookup& TextOf)
{
    std::string text = scriptOptions.insertComments ? kHeader : "";
    // The timeline's own blocks come first and have no frame line above them.
    for (const ActionBlock& block : record.ActionBlocks()) AppendSegment(text, TextOf(block), scriptOptions);
    for (const auto& frame : record.Frames()) {
        // A frame without actions is left out entirely, so its number does not appear either.
        if (!frame->hasActions) continue;
        if (scriptOptions.insertComments) text += FrameLine(frame->frameNumber);
        for (const ActionBlock& block : frame->ActionBlocks()) AppendSegment(text, TextOf(block), scriptOptions);
    }
    return text;
}

std::string FrameScriptText(const CSWFFrame& frame, int mode, const ScriptTextOptions& scriptOptions,
                            const SegmentLookup& SegmentOf)
{
    std::string scratch;
    return FrameScriptText(frame, scriptOptions, RenderEach(mode, scriptOptions, SegmentOf, scratch));
}

std::string FrameScriptText(const CSWFFrame& frame, const ScriptTextOptions& scriptOptions,
                            const SegmentTextLookup& TextOf)
{
    std::string text = scriptOptions.insertComments ? kHeader : "";
    // A frame without an owner prints only its own blocks.
    if (frame.owner) {
        for (const ActionBlock& block : frame.owner->ActionBlocks()) {
            // Init clip blocks belong to no single frame and are shown with the first one, while
            // clip events go to the frame they name. With frameNumber 2, a clip event whose frame
            // is 2 is printed and init clips are not.
            const bool initClip = block.kind == ASK_INIT_CLIP && frame.frameNumber == 0;
            const bool clipEvent = block.kind == ASK_CLIP_EVENT && block.frame == int64_t(frame.frameNumber);
            if (initClip || clipEvent) AppendSegment(text, TextOf(block), scriptOptions);
        }
    }
    // Printed after the owner's blocks, so those stand between the header and the frame line, and
    // only the frame's own blocks follow it.
    if (frame.hasActions && scriptOptions.insertComments) text += FrameLine(frame.frameNumber);
    for (const ActionBlock& block : frame.ActionBlocks()) AppendSegment(text, TextOf(block), scriptOptions);
    return text;
}

} // namespace kvx
