// The current movie as a tree: the file at the root, under it twelve
// category items with the movie's resources, frames and scripts. It opens
// movies into the current movie (GetSwfParser), lazily (header only, the
// full parse when the root is expanded) or at once, and lays a parsed movie
// out in its categories.
#pragma once

#include "browser/core/pending_edits.h"
#include "browser/core/resource_tree_host.h"
#include "browser/core/script_texts.h"
#include "browser/core/selection_views.h"
#include "swf/records/swf_values.h"
#include "browser/core/tree_categories.h"
#include "browser/core/tree_model.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class CMySWFParse;
class CSWFActionSegment;
class CSWFFrame;
class CSWFSpriteTag;

class CResourceTree : public ResourceTreeModel {
public:
    enum class State {
        Empty,       // nothing open
        HeaderRead,  // root and twelve empty categories; expanding the root parses
        Parsed,      // categories filled
        Video,       // a bare root for a video file
    };

    explicit CResourceTree(ResourceTreeHost& host);
    ~CResourceTree() override;

    // Opening. Paths are UTF-8. A file that cannot be read (said through
    // the host) leaves the tree as it was; a full parse that fails after
    // the header was read leaves it empty.
    bool OpenFile(const std::string& path, bool lazy);
    bool LoadMovie(const std::string& path);
    void CreateCategoryItems();
    void ResetTree();
    // The path is the one shown (exactly), or the current movie's.
    bool IsFileLoaded(const std::string& path) const;
    // Shows a video file: a bare root, no check boxes. Always true.
    bool SetCurrentFile(const std::string& path);
    // The opened file was renamed.
    void OnFileNameChanged(const std::string& newPath);

    State GetState() const;
    bool IsParsed() const { return parsed_; }
    bool IsHeaderRead() const { return headerRead_; }
    const std::string& GetCurrentPath() const { return currentPath_; }
    // Where the tree's messages go; what works on its items reports there too.
    ResourceTreeHost& Host() const { return host_; }
    // A quiet tree shows no message when a full parse fails.
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    void SetSelectRootAfterOpen(bool select) { selectRootAfterOpen_ = select; }

    // Lookups.
    TreeItemId GetCategoryItem(size_t index) const;
    TreeItemId GetCategoryItem(TreeCategory category) const { return GetCategoryItem(size_t(category)); }
    TreeItemId FindActionCategory() const;
    bool IsInActionBranch(TreeItemId item) const;
    // Selects nothing and then the selected script again, so its text is made anew.
    void RefreshActionSelection();
    // The first child record of the movie's root in that resource category.
    static CSWFTag* FindCharacterOfKind(CMySWFParse& movie, ResourceCategory category);
    // The records an item stands for: all categories' for the root, a
    // category's items, or the item's own.
    void CollectRecords(TreeItemId item, std::vector<CSWFTag*>& list) const;
    // The first sprite item whose text holds "(className)".
    TreeItemId FindSpriteItemByClass(std::u16string_view className) const;

    // The Action category.
    void BuildActionTree(CMySWFParse& movie);
    void BuildAs3Tree(CMySWFParse& movie);
    // A class or package-level definition in the folders of its package.
    void AddAs3Item(const AS3SourceFile& file);
    void BuildFlexItems(CMySWFParse& movie);

    // Selection dispatch: what a selected item shows. The views must outlive
    // the tree or be unset first.
    void SetSelectionViews(SelectionViews* views) { views_ = views; }
    SelectionViews* GetSelectionViews() const { return views_; }
    // The dispatch for the root, then the root selected.
    void ReselectRoot();
    // The dispatch for the item, then the item selected.
    void ReselectItem(TreeItemId item);
    // An edit was queued for the item: the player shows its preview and the
    // information page the record that replaces it.
    void ShowPendingPreview(TreeItemId item);
    // A shape edit was finished: the player shows the item's edited preview
    // (else the character itself) framed by the character's own bounds, and
    // the information page the record that replaces it.
    void ShowFinishedShapeEdit(TreeItemId item);
    // The pending edits changed: the thumbnails are made again.
    void RefreshThumbnails();
    // Drops every pending edit and mark, then shows the root again.
    void DiscardPendingEdits();
    // The information page and hex range of the item alone.
    void UpdateInfoPages(TreeItemId item) { UpdateInfoPages(item, false); }
    // The same, with an edited item's replacement record in place of its own
    // (a click in the sound list).
    void UpdateInfoPagesOfEdit(TreeItemId item) { UpdateInfoPages(item, true); }
    void ShowScriptSource(TreeItemId item);
    void ShowMxmlSource(TreeItemId item);
    // The caption path: the texts from the root down to the item, joined by '>'.
    std::u16string CaptionPath(TreeItemId item) const;
    // The temporary movie of the previews ("~korvex<n>.swf").
    const std::string& PreviewFile();
    // The preview cache's file name: the root text it was started for.
    const std::u16string& ThumbnailCacheName() const { return thumbnailCacheName_; }

    // Script texts in a display mode (0 source, 1 p-code, 2 with bytes),
    // UTF-8 with CR LF lines.
    ScriptTextOptions scriptOptions;
    std::string GetSegmentText(CSWFActionSegment& segment, int mode) const;
    std::string GetActionScriptText(const CSWFSpriteTag& record, int mode) const;
    std::string GetFrameActionText(const CSWFFrame& frame, int mode) const;
    // The text of any item of the Action branch, in the current format mode
    // (plain or HTML).
    std::string GetScriptItemText(TreeItemId item, int mode) const;
    // The item's text in a new file "~<n>.as" in the folder, after a UTF-8
    // byte-order mark; its path, or empty when nothing was written.
    std::string WriteScriptDump(const std::string& folder, TreeItemId item, int mode) const;
    std::string WriteMxmlDump(const std::string& folder, TreeItemId item) const;

    // Set by the resource export from its dialog, in category order.
    std::array<int, kTreeCategoryCount> exportFormats{};
    // Resources written by the running export.
    int exportProgress = 0;
    // Check states count when not unchecked (checked or partly checked).
    int CountCheckedChildren(TreeItemId item) const;
    int CountCheckedInCategory(TreeCategory category) const;
    int CountCheckedResources() const;

    // The replacements made and not saved; emptied whenever the tree is.
    PendingEdits pendingEdits;

protected:
    void OnSelChanged(TreeItemId item) override;
    void OnCheckChanged(TreeItemId item, int state) override;
    bool OnItemExpanding(TreeItemId item, bool expand) override;
    void OnItemExpanded(TreeItemId item, bool expanded) override;

private:
    // The file's movie with its header read; null after telling the host
    // why the file cannot be read.
    std::unique_ptr<CMySWFParse> ReadHeader(const std::string& path);
    // The movie whose full parse failed is gone, and the one before it went
    // when its header was read: the tree, the caption, the player and the
    // status bar show nothing, with nothing that would try (and fail) again,
    // now or at the next start.
    void CloseFailedMovie(const std::string& path);
    void Dispatch(TreeItemId item);
    // False when the pending edits could not be applied (and said so).
    bool PreviewRoot();
    void PreviewCategory(TreeItemId category);
    void PreviewResource(TreeItemId item);
    void PlayWritten(const std::string& path, const TwipsRect& rect);
    void UpdateInfoPages(TreeItemId item, bool withPendingEdit);
    // The item's pending-edit movie, parsed (kept while it is the one shown).
    CMySWFParse* LoadEditedPreview(TreeItemId item);
    void SetHexRangeOf(TreeItemId item);
    void ShowScriptFile(const std::string& path);

    void FillCategories(CMySWFParse& movie);
    void AddTimelineFrames(TreeItemId parent, const CSWFSpriteTag& timeline);
    void AddActionFrames(TreeItemId parent, CSWFSpriteTag& timeline);
    void LabelCategories();
    TreeItemId FolderFor(const std::vector<std::u16string>& parts);
    void SelectCheckedSounds();

    ResourceTreeHost& host_;
    TreeItemId root_ = kNoItem;
    std::array<TreeItemId, kTreeCategoryCount> categories_{};
    std::string currentPath_;
    bool parsed_ = false;
    bool headerRead_ = false;
    bool video_ = false;
    bool quiet_ = false;
    bool selectRootAfterOpen_ = true;
    SelectionViews* views_ = nullptr;
    std::string previewFile_;
    std::u16string thumbnailCacheName_;
    bool scriptShown_ = false;
    std::unique_ptr<CMySWFParse> editedPreview_;
    std::string editedPreviewPath_;
    // Set while ReselectItem runs the dispatch itself.
    bool dispatching_ = false;
};

// Opens the file for reading and closes it again; a failure is shown
// through the host (false).
bool CanOpenFile(const std::string& path, ResourceTreeHost& host);
// The file-name part of a path.
std::string FileNamePart(std::string_view path);
// A label's "(...)" part, from its first "(" to the closing ")" at its end;
// empty when there is none.
std::u16string ParenthesisedPart(std::u16string_view text);
// Movie text (the program's UTF-8) for an item.
std::u16string TreeText(std::string_view utf8);

} // namespace kvx
