// The ActionScript text of a script item, in the source view's display mode,
// and its dump file.
#include "browser/core/resource_tree.h"
#include "browser/core/script_texts.h"
#include "swf/records/tag_code.h"

#include "as2/action_segment.h"
#include "as3/class_source.h"
#include "as3/output_mode.h"
#include "as3/source_files.h"
#include "browser/core/current_movie.h"
#include "browser/core/flex_export_context.h"
#include "script/code_formatter.h"
#include "appcore/temp_names.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"

namespace kvx {

namespace {

// Has the shape of a SegmentLookup, so it is passed as it stands to OwnerScriptText and
// FrameScriptText. A null result makes them leave the block out.
CSWFActionSegment* SegmentOf(const ActionBlock& block) { return GetMovieScripts().segments.Find(block); }

} // namespace

std::string CResourceTree::GetSegmentText(CSWFActionSegment& segment, int mode) const
{
    return SegmentScriptText(segment, mode, scriptOptions);
}

std::string CResourceTree::GetActionScriptText(const CSWFSpriteTag& record, int mode) const
{
    return OwnerScriptText(record, mode, scriptOptions, SegmentOf);
}

std::string CResourceTree::GetFrameActionText(const CSWFFrame& frame, int mode) const
{
    return FrameScriptText(frame, mode, scriptOptions, SegmentOf);
}

// Finds out what kind of script the item is and renders it. ActionScript 3 items are known by
// their data alone; ActionScript 1/2 items also need their place below the Action category. An
// item that fits no case, or holds a null pointer, gives an empty text.
std::string CResourceTree::GetScriptItemText(TreeItemId item, int mode) const
{
    const TreeItemData& data = GetItemData(item);
    if (const AS3ClassSource* const* cls = std::get_if<const AS3ClassSource*>(&data)) {
        // Only leaves have a source of their own. An item with children gives an empty text, even
        // when it holds a class.
        if (HasChildren(item) || !*cls) return {};
        // The modes of the ActionScript 3 writer start at AS3_SOURCE, so mode 0 asks for exactly
        // that value and mode 1 for the one after it.
        return (*cls)->GetSourceText(1, mode + AS3_SOURCE, scriptOptions.insertComments ? 1 : 0,
                                     scriptOptions.braceOnSameLine, scriptOptions.indentWidth);
    }
    if (const AS3SourceFile* const* file = std::get_if<const AS3SourceFile*>(&data)) {
        if (HasChildren(item) || !*file || !(*file)->block) return {};
        return AS3SourceFileTexts(*(*file)->block, mode + AS3_SOURCE, scriptOptions.insertComments ? 1 : 0,
                                  scriptOptions.braceOnSameLine, scriptOptions.indentWidth)
            .Text(**file);
    }
    const TreeItemId action = GetCategoryItem(TreeCategory::Action);
    // The depth tells the ActionScript 1/2 items apart. In Action > entry > frame > segment, the
    // entry has Action as p1 and the segment has it as p3.
    const TreeItemId p1 = GetParent(item);
    const TreeItemId p2 = GetParent(p1);
    const TreeItemId p3 = GetParent(p2);
    const auto record = [this](TreeItemId of) {
        CSWFTag* const* tag = std::get_if<CSWFTag*>(&GetItemData(of));
        return tag ? *tag : nullptr;
    };
    // A top-level entry prints its whole timeline. The cast gives null for a missing record and
    // for one that is no sprite tag, and both end as an empty text.
    if (p1 == action) {
        const auto* sprite = dynamic_cast<const CSWFSpriteTag*>(record(item));
        return sprite ? GetActionScriptText(*sprite, mode) : std::string();
    }
    CSWFActionSegment* const* segment = std::get_if<CSWFActionSegment*>(&data);
    const CSWFTag* parentRecord = record(p1);
    // A button has no frames between itself and its segments, so they sit one level higher and are
    // recognised by the parent's category instead of by p3.
    if (p3 == action || (parentRecord && parentRecord->GetCategory() == ResourceCategory::Button))
        return segment && *segment ? GetSegmentText(**segment, mode) : std::string();
    // What is left is taken as a frame, and an item with other data gives an empty text.
    CSWFFrame* const* frame = std::get_if<CSWFFrame*>(&data);
    return frame && *frame ? GetFrameActionText(**frame, mode) : std::string();
}

// Returns the path of the new file, or an empty string when there is none. An ActionScript 3 item
// with children gets no file, while an empty text on its own does not stop the dump.
std::string CResourceTree::WriteScriptDump(const std::string& folder, TreeItemId item, int mode) const
{
    const TreeItemData& data = GetItemData(item);
    const bool as3 = std::holds_alternative<const AS3ClassSource*>(data) || std::holds_alternative<const AS3SourceFile*>(data);
    if (as3 && HasChildren(item)) return {};
    // Must stand before the text is made, as the format mode applies while the script is rendered.
    // The dump is to hold plain text, not the HTML form that an export may use.
    const FormatModeScope plain(FormatMode::kPlain);
    const std::string text = GetScriptItemText(item, mode);
    const std::string path = MakeUniqueFileName(folder, "~", "as");
    if (path.empty() || !WriteStringToFile(path, text, true)) return {};
    return path;
}

// The MXML text comes from the Flex project writer through the movie's Flex
// context; no context, no file.
std::string CResourceTree::WriteMxmlDump(const std::string& folder, TreeItemId item) const
{
    const FlexEntry* const* entry = std::get_if<const FlexEntry*>(&GetItemData(item));
    const FlexExportContext* context = GetFlexExportContext();
    std::string text;
    // The order matters: each test guards the pointer that the next one follows, and buildMxml is
    // called last, once the entry, its record and the context are known to be there.
    if (!entry || !*entry || !(*entry)->record || !context || !context->classes.buildMxml ||
        !context->classes.buildMxml(*(*entry)->record, text))
        return {};
    const std::string path = MakeUniqueFileName(folder, "~", "mxml");
    if (path.empty() || !WriteStringToFile(path, text, false)) return {};
    return path;
}

} // namespace kvx
