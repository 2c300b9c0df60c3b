// The current movie as a tree: the file at the root, under it twelve
// category items with the movie's resources, frames and scripts. It opens
// movies into the current movie (GetSwfParser), lazily (header only, the
// full parse when the root is expanded) or at once, and lays a parsed movie
// out in its categories.
#pragma once

#include "browser/core/resource_tree_host.h"
#include "browser/core/tree_categories.h"
#include "browser/core/tree_model.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class CMySWFParse;
class CSWFSpriteTag;

namespace kvx {

class CResourceTree : public ResourceTreeModel {
public:
    enum class State {
        Empty,       // nothing open
        HeaderRead,  // root and twelve empty categories; expanding the root parses
        Parsed,      // categories filled
        Failed,      // root and categories, but the header or the parse failed
        Video,       // a bare root for a video file
    };

    explicit CResourceTree(ResourceTreeHost& host);
    ~CResourceTree() override;

    // Opening. Paths are UTF-8.
    bool OpenFile(const std::string& path, bool lazy);
    bool OpenHeaderOnly(const std::string& path);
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
    void AddAs3ClassItem(const AS3ClassSource& cls);
    void BuildFlexItems(CMySWFParse& movie);

    // Set by the resource export from its dialog, in category order.
    std::array<int, kTreeCategoryCount> exportFormats{};
    // Resources written by the running export.
    int exportProgress = 0;
    // Check states count when not unchecked (checked or partly checked).
    int CountCheckedChildren(TreeItemId item) const;
    int CountCheckedInCategory(TreeCategory category) const;
    int CountCheckedResources() const;

protected:
    void OnCheckChanged(TreeItemId item, int state) override;
    bool OnItemExpanding(TreeItemId item, bool expand) override;
    void OnItemExpanded(TreeItemId item, bool expanded) override;

private:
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
