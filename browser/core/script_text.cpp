// The ActionScript text of a script item, in the source view's display mode,
// and its dump file.
#include "browser/core/resource_tree.h"
#include "swf/records/tag_code.h"

#include "as2/action_segment.h"
#include "as3/class_source.h"
#include "as3/output_mode.h"
#include "browser/core/current_movie.h"
#include "script/code_formatter.h"
#include "app/core/temp_names.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"

namespace kvx {

namespace {

constexpr char kHeader[] = "// Action script...\r\n";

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
void AppendSegment(std::string& text, CSWFActionSegment* segment, int mode, const ScriptTextOptions& options)
{
    if (!segment) return;
    if (options.insertComments) text += "\r\n";
    text += SegmentModeText(*segment, mode, options);
    if (!options.insertComments) text += "\r\n";
}

std::string FrameLine(uint32_t frameNumber) { return "\r\n// [Action in Frame " + std::to_string(frameNumber + 1) + "]"; }

CSWFActionSegment* SegmentOf(const ActionBlock& block) { return GetMovieScripts().segments.Find(block); }

} // namespace

std::string CResourceTree::GetSegmentText(CSWFActionSegment& segment, int mode) const
{
    std::string text;
    if (scriptOptions.insertComments) text = std::string(kHeader) + "\r\n";
    return text + SegmentModeText(segment, mode, scriptOptions);
}

std::string CResourceTree::GetActionScriptText(const CSWFSpriteTag& record, int mode) const
{
    std::string text = scriptOptions.insertComments ? kHeader : "";
    for (const ActionBlock& block : record.ActionBlocks()) AppendSegment(text, SegmentOf(block), mode, scriptOptions);
    for (const auto& frame : record.Frames()) {
        if (!frame->hasActions) continue;
        if (scriptOptions.insertComments) text += FrameLine(frame->frameNumber);
        for (const ActionBlock& block : frame->ActionBlocks())
            AppendSegment(text, SegmentOf(block), mode, scriptOptions);
    }
    return text;
}

std::string CResourceTree::GetFrameActionText(const CSWFFrame& frame, int mode) const
{
    std::string text = scriptOptions.insertComments ? kHeader : "";
    if (frame.owner) {
        for (const ActionBlock& block : frame.owner->ActionBlocks()) {
            const bool initClip = block.kind == ASK_INIT_CLIP && frame.frameNumber == 0;
            const bool clipEvent = block.kind == ASK_CLIP_EVENT && block.frame == int64_t(frame.frameNumber);
            if (initClip || clipEvent) AppendSegment(text, SegmentOf(block), mode, scriptOptions);
        }
    }
    if (frame.hasActions && scriptOptions.insertComments) text += FrameLine(frame.frameNumber);
    for (const ActionBlock& block : frame.ActionBlocks()) AppendSegment(text, SegmentOf(block), mode, scriptOptions);
    return text;
}

std::string CResourceTree::GetScriptItemText(TreeItemId item, int mode) const
{
    const FormatModeScope plain(FormatMode::kPlain);
    const TreeItemData& data = GetItemData(item);
    if (const AS3ClassSource* const* cls = std::get_if<const AS3ClassSource*>(&data)) {
        if (HasChildren(item) || !*cls) return {};
        return (*cls)->GetSourceText(1, mode + AS3_SOURCE, scriptOptions.insertComments ? 1 : 0,
                                     scriptOptions.braceOnSameLine, scriptOptions.indentWidth);
    }
    const TreeItemId action = GetCategoryItem(TreeCategory::Action);
    const TreeItemId p1 = GetParent(item);
    const TreeItemId p2 = GetParent(p1);
    const TreeItemId p3 = GetParent(p2);
    const auto record = [this](TreeItemId of) {
        CSWFTag* const* tag = std::get_if<CSWFTag*>(&GetItemData(of));
        return tag ? *tag : nullptr;
    };
    if (p1 == action) {
        const auto* sprite = dynamic_cast<const CSWFSpriteTag*>(record(item));
        return sprite ? GetActionScriptText(*sprite, mode) : std::string();
    }
    CSWFActionSegment* const* segment = std::get_if<CSWFActionSegment*>(&data);
    const CSWFTag* parentRecord = record(p1);
    if (p3 == action || (parentRecord && parentRecord->GetCategory() == ResourceCategory::Button))
        return segment && *segment ? GetSegmentText(**segment, mode) : std::string();
    CSWFFrame* const* frame = std::get_if<CSWFFrame*>(&data);
    return frame && *frame ? GetFrameActionText(**frame, mode) : std::string();
}

std::string CResourceTree::WriteScriptDump(const std::string& folder, TreeItemId item, int mode) const
{
    if (std::holds_alternative<const AS3ClassSource*>(GetItemData(item)) && HasChildren(item)) return {};
    const std::string text = GetScriptItemText(item, mode);
    const std::string path = MakeUniqueFileName(folder, "~", "as");
    if (path.empty() || !WriteStringToFile(path, text, true)) return {};
    return path;
}

// The MXML text comes from the Flex project writer, which the export
// subsystem brings; until then there is no file.
std::string CResourceTree::WriteMxmlDump(const std::string&, TreeItemId) const { return {}; }

} // namespace kvx
