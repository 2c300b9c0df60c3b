/*
 * Writes the scripts of one movie into a folder and counts the outcome in the caller's report.
 * BatchExportScripts picks the path: classes from the ABC blocks for script version 2, otherwise
 * the root timeline and those of its direct children that have actions. ExportClasses and
 * ExportOwnerText produce text, ExportBytecode raw action bytes. All three hand their files to one
 * ScriptFileWriter, which holds the stop test, the overwrite question and the counting. The
 * formatter mode is set for the whole run before the first text is rendered.
 */
#include "export/core/batch_script_export.h"

#include "appcore/folder_tree.h"
#include "as2/action_segment.h"
#include "as2/movie_segments.h"
#include "as3/abc_file.h"
#include "as3/class_source.h"
#include "as3/output_mode.h"
#include "as3/source_files.h"
#include "exportkit/class_paths.h"
#include "script/code_formatter.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"
#include "util/file_io.h"
#include "util/overwrite_prompt.h"
#include "util/path_name.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace kvx {

namespace fs = std::filesystem;

namespace {

// Keeps references to the cancel flag and the report, so both must outlive the writer.
class ScriptFileWriter {
public:
    ScriptFileWriter(ScriptForm form, const std::atomic<bool>& cancel, BatchResourceReport& report)
        : form_(form), cancel_(cancel), report_(report)
    {
    }

    // True after the caller's flag is set or the overwrite prompt was cancelled. Write tests it
    // too, so a loop that does not ask still creates no more files.
    bool Stopped() const { return cancel_ || IsOverwriteRunCancelled(); }
    const char* Extension() const { return form_ == ScriptForm::Html ? "html" : "as"; }

    // Text files carry the byte-order mark, pages do not.
    void WriteText(const fs::path& folder, const std::string& stem, std::string text)
    {
        // Wrapped here, just before writing, so callers pass bare script text for either form.
        if (form_ == ScriptForm::Html) text = CCodeFormatter::GetInstance()->WrapHtmlPage(text);
        Write(folder, SafeFileName(stem, Extension()),
              [&](const std::string& path) { return WriteStringToFile(path, text, form_ == ScriptForm::Text); });
    }

    // Writes ".bin" whatever form_ is; Extension() plays no part for raw bytes.
    void WriteBytes(const fs::path& folder, const std::string& stem, const CSWFActionSegment& segment)
    {
        std::vector<uint8_t> bytes;
        uint32_t length = 0;
        segment.CopyBytecode(bytes, length);
        Write(folder, SafeFileName(stem, "bin"),
              [&](const std::string& path) { return WriteBufferToFile(path, bytes.data(), bytes.size(), false); });
    }

private:
    // The single way to disk. Once stopped it returns before counting, so files left out by a
    // cancellation appear in neither total. The folder is made only when a file is about to go
    // into it, so an owner with nothing to write leaves no empty folder.
    template <class WriteFile>
    void Write(const fs::path& folder, const std::string& name, const WriteFile& write)
    {
        if (Stopped()) return;
        EnsureFolderExists(folder.string(), false);
        const std::string path = (folder / name).string();
        // The && keeps the write from running when the overwrite is declined. A declined file and
        // a failed write both count as not written.
        const bool written = ConfirmOverwriteFile(path) && write(path);
        ++(written ? report_.written : report_.notWritten);
    }

    ScriptForm form_;
    const std::atomic<bool>& cancel_;
    BatchResourceReport& report_;
};

// A timeline or button name as a file name: quotes and the characters no
// file name on the other systems takes become "-".
std::string OwnerName(const CSWFSpriteTag& owner)
{
    if (owner.tagCode == TagCode::MovieRoot) return "MainMovie";
    std::string name = owner.FormatLabel(true, false);
    if (owner.GetCategory() == ResourceCategory::Sprite) std::erase(name, ' ');
    // Without this a slash in a label would act as a folder separator; "a/b:c" becomes "a-b-c".
    for (char& c : name)
        if (std::string_view("\"'*/:<>?\\|").find(c) != std::string_view::npos) c = '-';
    return name;
}

// Writes the owner's own blocks, then those of each frame, each list numbered from 1. A block
// without a segment is passed over before the number goes up, so the numbers have no gaps. Two
// blocks in the root's frame 0 become MainMovie_frame1_action1 and MainMovie_frame1_action2.
void ExportBytecode(const CSWFSpriteTag& owner, const MovieSegments& segments, const fs::path& folder,
                    ScriptFileWriter& writer)
{
    const std::string name = OwnerName(owner);
    int number = 0;
    for (const ActionBlock& block : owner.ActionBlocks())
        if (const CSWFActionSegment* segment = segments.Find(block))
            writer.WriteBytes(folder, name + "_action" + std::to_string(++number), *segment);
    for (const auto& frame : owner.Frames()) {
        number = 0;
        // Frame numbers count from 0, file names from 1. The sum is done in 64 bits so that the
        // largest 32-bit number would not wrap to 0.
        const std::string stem = name + "_frame" + std::to_string(uint64_t(frame->frameNumber) + 1) + "_action";
        for (const ActionBlock& block : frame->ActionBlocks())
            if (const CSWFActionSegment* segment = segments.Find(block))
                writer.WriteBytes(folder, stem + std::to_string(++number), *segment);
    }
}

// Each segment's source text, rendered once for all the files of an owner.
class SegmentTexts {
public:
    SegmentTexts(const MovieSegments& segments, const ScriptTextOptions& options)
        : segments_(segments), options_(options)
    {
    }

    // Null for a null segment, otherwise a pointer into the map. Only the first request renders;
    // later ones find the entry. std::map does not move its nodes, so pointers given out earlier
    // stay valid while more texts are added.
    const std::string* Of(CSWFActionSegment* segment)
    {
        if (!segment) return nullptr;
        auto [it, added] = texts_.try_emplace(segment);
        if (added) it->second = SegmentSourceText(*segment);
        return &it->second;
    }
    const std::string* Of(const ActionBlock& block) { return Of(segments_.Find(block)); }
    // The returned function captures this and must not be called after the SegmentTexts object is
    // gone.
    SegmentTextLookup Lookup()
    {
        return [this](const ActionBlock& block) { return Of(block); };
    }

private:
    std::string SegmentSourceText(CSWFActionSegment& segment) const
    {
        const char* text = segment.GetDecompiledText(options_.insertComments ? 1 : 0, options_.braceOnSameLine,
                                                     options_.indentWidth);
        // A null text is stored as an empty script, so callers get a valid pointer for every
        // segment.
        return text ? text : "";
    }

    const MovieSegments& segments_;
    const ScriptTextOptions& options_;
    std::map<const CSWFActionSegment*, std::string> texts_;
};

// A main-timeline frame with more than one block: each block in a file of
// its own, named by its kind and its number within the frame, without blanks.
void ExportFrameBlocks(const CSWFSpriteTag& owner, const CSWFFrame& frame, const MovieSegments& segments,
                       const fs::path& folder, const std::string& frameStem, const ScriptTextOptions& options,
                       SegmentTexts& texts, ScriptFileWriter& writer)
{
    // Collected first and written afterwards, because the total decides whether anything is
    // written. One init block and two frame blocks in frame 0 give three files, ending in
    // _initactionsegment1, _actionsegment1 and _actionsegment2.
    std::vector<std::pair<std::string, CSWFActionSegment*>> blocks;
    int inits = 0;
    int clips = 0;
    int actions = 0;
    for (const ActionBlock& block : owner.ActionBlocks()) {
        CSWFActionSegment* segment = segments.Find(block);
        if (!segment) continue;
        // Init blocks are all placed with frame 0, clip events with the frame their block names.
        // Each kind has its own counter, raised only when a block is taken.
        if (block.kind == ASK_INIT_CLIP && frame.frameNumber == 0)
            blocks.emplace_back("initactionsegment" + std::to_string(++inits), segment);
        else if (block.kind == ASK_CLIP_EVENT && block.frame == int64_t(frame.frameNumber))
            blocks.emplace_back("clipactionsegment" + std::to_string(++clips) + "(sprite" +
                                    std::to_string(block.spriteId) + ")", segment);
    }
    for (const ActionBlock& block : frame.ActionBlocks())
        if (CSWFActionSegment* segment = segments.Find(block))
            blocks.emplace_back("actionsegment" + std::to_string(++actions), segment);
    // Fewer than two blocks need no splitting; ExportOwnerText has already written a file for the
    // frame.
    if (blocks.size() < 2) return;
    for (const auto& [block, segment] : blocks)
        writer.WriteText(folder, frameStem + "_" + block, SegmentScriptText(*texts.Of(segment), options));
}

// The whole owner, then each frame with scripts into the owner's folder;
// a button's blocks one by one when it has more than one.
void ExportOwnerText(const CSWFSpriteTag& owner, const MovieSegments& segments, const fs::path& folder,
                     const ScriptTextOptions& options, ScriptFileWriter& writer)
{
    SegmentTexts texts(segments, options);
    const SegmentTextLookup lookup = texts.Lookup();
    const std::string name = OwnerName(owner);
    // The test counts blocks, with or without a segment. Such a button gets only the files of its
    // blocks; the return below skips the file for the whole owner.
    if (owner.GetCategory() == ResourceCategory::Button && owner.ActionBlocks().size() > 1) {
        int number = 0;
        for (const ActionBlock& block : owner.ActionBlocks())
            if (CSWFActionSegment* segment = segments.Find(block))
                writer.WriteText(folder / SafePathComponent(name), name + "_action segment" + std::to_string(++number),
                                 SegmentScriptText(*texts.Of(segment), options));
        return;
    }
    // Texts fetched through lookup stay in texts, so the frame and block files below reuse them
    // instead of rendering again.
    writer.WriteText(folder, name, OwnerScriptText(owner, options, lookup));
    for (const auto& frame : owner.Frames()) {
        if (!frame->hasActions) continue;
        const std::string frameStem = name + "_frame" + std::to_string(uint64_t(frame->frameNumber) + 1);
        writer.WriteText(folder / SafePathComponent(name), frameStem, FrameScriptText(*frame, options, lookup));
        // Only the root timeline is split further, one folder deeper: MainMovie/MainMovie_frame1
        // holds the blocks of its first frame.
        if (owner.tagCode == TagCode::MovieRoot)
            ExportFrameBlocks(owner, *frame, segments, folder / SafePathComponent(name) / SafePathComponent(frameStem),
                              frameStem, options, texts, writer);
    }
}

void ExportClasses(const std::vector<std::unique_ptr<AS3AbcFile>>& abcFiles, const fs::path& folder,
                   const ScriptTextOptions& options, ScriptFileWriter& writer)
{
    const uint8_t endComments = options.insertComments ? 1 : 0;
    for (const auto& file : abcFiles) {
        // Comes first, since the source texts and the file list below are drawn from the parsed
        // block.
        file->Parse(false);
        AS3SourceFileTexts texts(*file, AS3_SOURCE, endComments, options.braceOnSameLine, options.indentWidth);
        for (const AS3SourceFile& source : ListSourceFiles(*file)) {
            // Write would drop the file anyway, but only after texts.Text had done the work of
            // producing the class.
            if (writer.Stopped()) return;
            // The path is taken apart because WriteText wants the folder and the bare name
            // separately and adds the extension itself.
            const fs::path relative = SafeClassFilePath(source.package, source.name);
            writer.WriteText(folder / relative.parent_path(), relative.filename().string(), texts.Text(source));
        }
    }
}

} // namespace

void BatchExportScripts(const CSWFParse& movie, const std::vector<std::unique_ptr<AS3AbcFile>>& abcFiles,
                        const std::string& actionFolder, ScriptForm form, const ScriptTextOptions& options,
                        const std::atomic<bool>& cancel, BatchResourceReport& report)
{
    ScriptFileWriter writer(form, cancel, report);
    if (writer.Stopped()) return;
    // Pages are coloured as the formatter renders them in its HTML mode.
    const FormatModeScope mode(form == ScriptForm::Html ? FormatMode::kHtml : FormatMode::kPlain);
    // A movie gives either classes or timelines, not both. In bytecode form this branch returns
    // with the report untouched.
    if (movie.GetScriptVersion() == 2) {
        if (form != ScriptForm::Bytecode) ExportClasses(abcFiles, actionFolder, options, writer);
        return;
    }
    const CSWFSpriteTag* root = movie.GetRoot();
    if (!root) return;
    // Built once and shared by all owners, which look their blocks up in it.
    const MovieSegments segments(movie);
    std::vector<const CSWFSpriteTag*> owners;
    if (root->HasActions()) owners.push_back(root);
    // Only direct children of the root are considered. The cast gives null for records of other
    // types, which are passed over; the root, if it has actions, stays first.
    for (const CSWFTag* record : root->Children()) {
        const auto* owner = dynamic_cast<const CSWFSpriteTag*>(record);
        if (owner && owner->HasActions()) owners.push_back(owner);
    }
    for (const CSWFSpriteTag* owner : owners) {
        if (writer.Stopped()) return;
        if (form == ScriptForm::Bytecode) ExportBytecode(*owner, segments, actionFolder, writer);
        else ExportOwnerText(*owner, segments, actionFolder, options, writer);
    }
}

} // namespace kvx
