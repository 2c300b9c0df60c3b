// The writers of the Action category: scripts as ".as" text, as coloured
// ".html" pages, as their raw action bytes (".bin"), and Flex items as MXML.
#include "browser/core/checked_export.h"

#include "as2/action_segment.h"
#include "as2/movie_segments.h"
#include "as3/class_source.h"
#include "as3/source_files.h"
#include "browser/core/current_movie.h"
#include "browser/core/flex_export_context.h"
#include "browser/core/resource_tree.h"
#include "browser/core/selection_views.h"
#include "browser/core/tree_images.h"
#include "script/code_formatter.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/overwrite_prompt.h"
#include "util/utf.h"

#include <algorithm>

namespace kvx {

namespace fs = std::filesystem;

void CheckedResourceExport::ExportScriptAs(const std::string& folder, TreeItemId item)
{
    ExportScriptText(folder, item, false);
}

void CheckedResourceExport::ExportScriptHtml(const std::string& folder, TreeItemId item)
{
    ExportScriptText(folder, item, true);
}

bool CheckedResourceExport::IsFlexMovie() const { return GetFlexExportContext() != nullptr; }

// The folders between the Action folder and the item's, then the item's cut
// text: "action segment 2" in Action/MainMovie/frame1 gives
// "MainMovie_frame1_actionsegment2".
std::string CheckedResourceExport::ScriptStem(const std::string& folder, TreeItemId item) const
{
    std::string stem;
    const fs::path below = fs::path(folder).lexically_relative(actionFolder_);
    for (const fs::path& part : below)
        if (!part.empty() && part != ".") stem += part.string() + "_";
    stem += WideToNativeUtf8(DisplayNameCut(tree_.GetItemText(item)));
    std::replace(stem.begin(), stem.end(), '\\', '_');
    return stem;
}

// An ActionScript 3 class or package-level definition is its whole source
// file, named after it and always decompiled; ActionScript 1/2 text follows
// the display mode.
void CheckedResourceExport::ExportScriptText(const std::string& folder, TreeItemId item, bool html)
{
    StepProgress();
    const FormatModeScope mode(html ? FormatMode::kHtml : FormatMode::kPlain);
    std::string text;
    std::string stem;
    if (movie_->GetScriptVersion() == 2) {
        const TreeItemData& data = tree_.GetItemData(item);
        const AS3ClassSource* const* cls = std::get_if<const AS3ClassSource*>(&data);
        const AS3SourceFile* const* file = std::get_if<const AS3SourceFile*>(&data);
        if (tree_.HasChildren(item) || !((cls && *cls) || (file && *file))) return;
        // A Flex movie's MXML items are written by the Flex writer.
        if (html && (tree_.GetCheckState(item) != kChecked || (IsFlexMovie() && tree_.GetItemImage(item) != kImageScript)))
            return;
        text = tree_.GetScriptItemText(item, 0);
        stem = cls && *cls ? (*cls)->GetName() : (*file)->name;
    } else {
        // As the code view shows it: source or p-code.
        const SelectionViews* views = tree_.GetSelectionViews();
        text = tree_.GetScriptItemText(item, views ? views->CodeDisplayMode() : 0);
        stem = ScriptStem(folder, item);
    }
    if (html) text = CCodeFormatter::GetInstance()->WrapHtmlPage(text);
    ExportItemResult& result = Begin(item, TargetPath(folder, stem, html ? "html" : "as"));
    if (!Inside(result.path) || !Confirm(result)) return;
    WriteTextFile(result, text);
}

// A top-level entry's raw action bytes, one file per segment: its own
// segments "<name>_action<n>.bin", then those of each frame with actions
// "<name>_frame<f>_action<n>.bin". The first file that cannot be written
// ends the entry.
void CheckedResourceExport::ExportScriptBin(const std::string& folder, TreeItemId item)
{
    StepProgress();
    ExportItemResult& result = Begin(item);
    if (movie_->GetScriptVersion() == 2) {
        result.reason = "ActionScript 3 classes have no action blocks to write as .bin";
        return;
    }
    const auto* record = dynamic_cast<const CSWFSpriteTag*>(RecordOf(item));
    if (!record) return;
    const std::string name = WideToNativeUtf8(DisplayNameCut(tree_.GetItemText(item)));
    std::vector<std::pair<std::string, CSWFActionSegment*>> files;
    const auto add = [&](const std::string& stem, const std::vector<ActionBlock>& blocks) {
        size_t number = 0;
        for (const ActionBlock& block : blocks)
            if (CSWFActionSegment* segment = GetMovieScripts().segments.Find(block))
                files.emplace_back(stem + "_action" + std::to_string(++number), segment);
    };
    add(name, record->ActionBlocks());
    for (const auto& frame : record->Frames())
        if (frame->hasActions) add(name + "_frame" + std::to_string(uint64_t(frame->frameNumber) + 1), frame->ActionBlocks());
    if (files.empty()) {
        result.reason = "it holds no action blocks";
        return;
    }
    bool kept = false;
    for (const auto& [stem, segment] : files) {
        const std::string path = TargetPath(folder, stem, "bin");
        if (result.path.empty()) result.path = path;
        if (!Inside(path)) {
            result.reason = "the file would lie outside the export folder";
            return;
        }
        if (!ConfirmOverwriteFile(path)) {
            if (IsOverwriteRunCancelled()) return Kept(result);
            kept = true;
            continue;
        }
        std::vector<uint8_t> bytes;
        uint32_t length = 0;
        segment->CopyBytecode(bytes, length);
        if (!WriteBufferToFile(path, bytes.data(), bytes.size(), false)) {
            result.path = path;
            result.reason = "cannot write the file";
            return;
        }
    }
    if (kept) return Kept(result);
    Finish(result, true, {}, OverwriteRefusalCount());
}

void CheckedResourceExport::ExportMxmlItem(const std::string& folder, TreeItemId item)
{
    const FlexEntry* const* entry = std::get_if<const FlexEntry*>(&tree_.GetItemData(item));
    ExportItemResult& result = Begin(item, TargetPath(folder, WideToNativeUtf8(tree_.GetItemText(item)), "mxml"));
    if (!entry || !*entry) return;
    WriteAuthoring(result, AuthoringFormat::Mxml,
                   [&](std::string& error) { return writers_.WriteMxml(**entry, result.path, error); });
}

} // namespace kvx
