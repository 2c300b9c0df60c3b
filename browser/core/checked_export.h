// The export of the resources checked in the resource tree. Under the base
// path it makes one folder per category that has checked items, named by
// the category's translated name, and hands every checked item to the
// writer that the category's format selects; with "Export Frames of
// Sprite" the checked frames of a sprite go to a folder of the sprite's
// own. It runs on the user-interface thread inside the Export Resources
// command, which starts the overwrite run before and ends it after, and
// stops at a Cancel in the overwrite prompt or at a category folder it
// cannot make. What happened to each item comes back in the report.
#pragma once

#include "browser/core/authoring_writers.h"
#include "browser/core/export_report.h"
#include "browser/core/tree_categories.h"
#include "browser/core/tree_model.h"
#include "util/unique_file_names.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace kvx {

class CMySWFParse;
class CSWFBaseParse;
class CSWFFrame;
class CSWFTag;

class CResourceTree;
class ResourceTreeHost;

// The writer each entry of a category's format list stands for.
enum class ResourceWriter : uint8_t {
    None,
    Svg,
    ShapeFile,
    Swf,
    Fla,
    ImageFile,
    SoundFile,
    VideoFile,
    TextFile,
    SpriteHtml5,
    FrameSwf,
    FrameFla,
    ScriptAs,
    ScriptBin,
    ScriptHtml,
};

// The cell of the category's row at the format index; None outside the
// list or where the list has no entry.
ResourceWriter CategoryWriter(TreeCategory category, int format);

// The item's text up to its first "(", without blanks: "sprite 12 (ball)"
// gives "sprite12". Folders and file names made from items use it.
std::u16string DisplayNameCut(std::u16string_view text);

// Why the Export Resources command cannot start, as the id of its message:
// 62105 no movie in the tree, 62114 a movie not parsed (read up to its
// header, or failed), 62106 nothing checked; 0 when it can.
unsigned ResourceExportRefusal(const CResourceTree& tree);

class CheckedResourceExport {
public:
    // The formats come from the tree (CResourceTree::exportFormats); the
    // progress counter (CResourceTree::exportProgress) moves on with each
    // item written.
    CheckedResourceExport(CResourceTree& tree, ResourceTreeHost& host, AuthoringWriters& writers);
    ~CheckedResourceExport();

    // "Export Frames of Sprite".
    bool spriteFrames = false;

    // The whole export into `basePath` (a folder, made when missing).
    CheckedExportReport ExportCheckedResources(const std::string& basePath);
    // One category into its folder.
    void ExportCategory(const std::string& folder, TreeCategory category);

    // The writers: each takes the folder and one checked item.
    void ExportSvg(const std::string& folder, TreeItemId item);
    void ExportShapeFile(const std::string& folder, TreeItemId item);
    void ExportSwf(const std::string& folder, TreeItemId item);
    void ExportFla(const std::string& folder, TreeItemId item);
    void ExportImageFile(const std::string& folder, TreeItemId item);
    void ExportSoundFile(const std::string& folder, TreeItemId item);
    void ExportVideoFile(const std::string& folder, TreeItemId item);
    void ExportTextFile(const std::string& folder, TreeItemId item);
    void ExportSpriteHtml5(const std::string& folder, TreeItemId item);
    void ExportFrameSwf(const std::string& folder, TreeItemId item);
    void ExportFrameFla(const std::string& folder, TreeItemId item);
    void ExportScriptAs(const std::string& folder, TreeItemId item);
    void ExportScriptBin(const std::string& folder, TreeItemId item);
    void ExportScriptHtml(const std::string& folder, TreeItemId item);
    void ExportMxmlItem(const std::string& folder, TreeItemId item);

private:
    enum class FolderMade { Made, NotAFolder, Failed };

    void Write(ResourceWriter writer, const std::string& folder, TreeItemId item);
    void ExportCheckedSpriteFrames(const std::string& folder);
    void ExportActionCategory(const std::string& folder, int format);
    // Makes the folder (with its parents when `withParents`) unless one is
    // there; a failure is shown with message 50002 and kept in the report.
    FolderMade MakeFolder(const std::string& path, bool withParents);

    // The counter moves on and the status bar shows the old count.
    void StepProgress();
    CSWFTag* RecordOf(TreeItemId item) const;
    CSWFFrame* FrameOf(TreeItemId item) const;
    // folder/stem.extension with a name that stays inside the folder and is
    // not one the run has handed out in that folder before.
    std::string TargetPath(const std::string& folder, const std::string& stem, const std::string& extension);
    UniqueFileNames& NamesIn(const std::string& folder);
    // Files the run writes must lie inside the base folder.
    bool Inside(const std::string& path) const;

    // A record in hand: an item, its file and what became of it.
    ExportItemResult& Begin(TreeItemId item, std::string path = {});
    void Finish(ExportItemResult& result, bool written, std::string reason, uint64_t refusalsBefore);
    // The overwrite prompt kept the file, or the user cancelled there.
    void Kept(ExportItemResult& result);
    // The overwrite question for a file the export writes itself: false
    // (recorded as kept) when the user keeps the file or has cancelled.
    bool Confirm(ExportItemResult& result);
    // The text written as a UTF-8 file after the byte-order mark.
    void WriteTextFile(ExportItemResult& result, const std::string& text);
    // Hands the item to an authoring writer, after the overwrite question.
    void WriteAuthoring(ExportItemResult& result, AuthoringFormat format,
                        const std::function<bool(std::string& error)>& write);
    // The same for a writer that starts from a movie file: a movie showing
    // the record, or the frame, in the private temporary folder.
    using MovieFileWriter = bool (AuthoringWriters::*)(const std::string& swfPath, const std::string& path,
                                                       std::string& error);
    void WriteFromMovie(ExportItemResult& result, AuthoringFormat format, const CSWFTag* record,
                        const CSWFFrame* frame, MovieFileWriter write);
    // Images, sounds and videos: the movie layer names the file after the
    // record and asks before it replaces one.
    using MediaWriter = bool (CSWFBaseParse::*)(const std::string& folder, const CSWFTag& record,
                                                const std::string& name, std::string* outPath, std::string* error,
                                                UniqueFileNames* names) const;
    void ExportMedia(const std::string& folder, TreeItemId item, MediaWriter write);
    // Where a checked .as or .html file of ActionScript 1/2 goes: the
    // folders below the Action folder and the item's cut text, joined by "_".
    std::string ScriptStem(const std::string& folder, TreeItemId item) const;
    void ExportScriptText(const std::string& folder, TreeItemId item, bool html);
    bool IsFlexMovie() const;

    CResourceTree& tree_;
    ResourceTreeHost& host_;
    AuthoringWriters& writers_;
    CMySWFParse* movie_ = nullptr;
    std::filesystem::path base_;
    std::string actionFolder_;
    CheckedExportReport report_;
    std::map<std::string, UniqueFileNames> names_;
};

} // namespace kvx
