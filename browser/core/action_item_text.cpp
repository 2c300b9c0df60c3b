/*
 * Builds the script text of one item in the Action branch. The item's place in the tree chooses
 * between the text of a whole timeline or button, of one frame and of a single segment. Records
 * and frames hold only blocks, which are looked up in the current movie's segment table, so the
 * tree must belong to that movie; a segment item carries its segment directly. All three ways end
 * in SegmentText, which picks source or p-code by display mode.
 */
#include "browser/core/action_item_text.h"

#include "as2/action_segment.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "swf/parse/swf_parse.h"

namespace kvx {

namespace {

constexpr char kHeader[] = "// Action script...\r\n";

// Any mode other than 1 and 2 gives source, and a null text from the segment becomes an empty
// string.
std::string SegmentText(CSWFActionSegment& segment, const ActionTextOptions& options)
{
    const char* text = nullptr;
    switch (options.displayMode) {
    case 1: text = segment.GetPcodeText(); break;
    case 2: text = segment.GetPcodeBytesText(); break;
    default:
        text = segment.GetDecompiledText(options.insertComments ? 1 : 0, options.braceOnSameLine, options.indentWidth);
    }
    return text ? text : "";
}

// With comments an empty line goes before each segment, without them a
// line end after it.
void AppendBlock(std::string& text, const ActionBlock& block, const ActionTextOptions& options)
{
    CSWFActionSegment* segment = GetMovieScripts().segments.Find(block);
    // A block without a segment adds nothing, not even its empty line.
    if (!segment) return;
    if (options.insertComments) text += "\r\n";
    text += SegmentText(*segment, options);
    if (!options.insertComments) text += "\r\n";
}

void AppendFrameLine(std::string& text, const CSWFFrame& frame, const ActionTextOptions& options)
{
    // Frame numbers count from 0, so frame 0 reads "[Action in Frame 1]". No line end follows here
    // because AppendBlock starts each segment with one when comments are on.
    if (options.insertComments) text += "\r\n// [Action in Frame " + std::to_string(frame.frameNumber + 1) + "]";
}

std::string Header(const ActionTextOptions& options) { return options.insertComments ? kHeader : ""; }

std::string RecordText(const CSWFSpriteTag& record, const ActionTextOptions& options)
{
    std::string text = Header(options);
    for (const ActionBlock& block : record.ActionBlocks()) AppendBlock(text, block, options);
    for (const auto& frame : record.Frames()) {
        if (!frame->hasActions) continue;
        AppendFrameLine(text, *frame, options);
        for (const ActionBlock& block : frame->ActionBlocks()) AppendBlock(text, block, options);
    }
    return text;
}

// A frame shows its timeline's init clip actions (first frame) and the clip
// events placed in it before its own actions.
std::string FrameText(const CSWFFrame& frame, const ActionTextOptions& options)
{
    std::string text = Header(options);
    if (frame.owner) {
        for (const ActionBlock& block : frame.owner->ActionBlocks()) {
            // Init clip blocks go to frame 0 whatever frame they name. A clip event with
            // block.frame 4 goes to frameNumber 4, which is shown as frame 5.
            const bool initClip = block.kind == ASK_INIT_CLIP && frame.frameNumber == 0;
            const bool clipEvent = block.kind == ASK_CLIP_EVENT && block.frame == int64_t(frame.frameNumber);
            if (initClip || clipEvent) AppendBlock(text, block, options);
        }
    }
    // Written after the timeline's blocks, so that the line heads only the frame's own actions.
    if (frame.hasActions) AppendFrameLine(text, frame, options);
    for (const ActionBlock& block : frame.ActionBlocks()) AppendBlock(text, block, options);
    return text;
}

std::string OneSegmentText(CSWFActionSegment& segment, const ActionTextOptions& options)
{
    std::string text = options.insertComments ? std::string(kHeader) + "\r\n" : "";
    return text + SegmentText(segment, options);
}

CSWFTag* RecordOf(const CResourceTree& tree, TreeItemId item)
{
    CSWFTag* const* record = std::get_if<CSWFTag*>(&tree.GetItemData(item));
    return record ? *record : nullptr;
}

} // namespace

// The item's place decides: a top-level entry, a segment of a frame, a
// segment of a button, or a frame.
std::string ActionItemText(const CResourceTree& tree, TreeItemId item, const ActionTextOptions& options)
{
    const TreeItemId action = tree.GetCategoryItem(TreeCategory::Action);
    // For Action > MainMovie > frame 3 > segment, p1 is the frame and p3 the Action category. For
    // the frame itself p1 is MainMovie and p3 lies above the category.
    const TreeItemId p1 = tree.GetParent(item);
    const TreeItemId p3 = tree.GetParent(tree.GetParent(p1));
    if (p1 == action) {
        const auto* record = dynamic_cast<const CSWFSpriteTag*>(RecordOf(tree, item));
        return record ? RecordText(*record, options) : std::string();
    }
    // Button segments sit one level higher, as Action > button > segment, so p3 misses them and
    // the parent's record has to tell. An item whose data is null or of another kind gives an
    // empty text.
    const CSWFTag* parentRecord = RecordOf(tree, p1);
    if (p3 == action || (parentRecord && parentRecord->GetCategory() == ResourceCategory::Button)) {
        CSWFActionSegment* const* segment = std::get_if<CSWFActionSegment*>(&tree.GetItemData(item));
        return segment && *segment ? OneSegmentText(**segment, options) : std::string();
    }
    CSWFFrame* const* frame = std::get_if<CSWFFrame*>(&tree.GetItemData(item));
    return frame && *frame ? FrameText(**frame, options) : std::string();
}

} // namespace kvx
