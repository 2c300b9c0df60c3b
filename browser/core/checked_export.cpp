// The category loop of the resource export: folders, the writer table, the
// sprite frames and the breadth-first walk of the Action branch.
#include "browser/core/checked_export.h"

#include "browser/core/authoring_writers.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "browser/core/tree_images.h"
#include "swf/parse/swf_parse.h"
#include "util/overwrite_prompt.h"
#include "util/path_name.h"
#include "util/utf.h"

#include <array>
#include <deque>
#include <system_error>

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kFolderFailed = 50002;  // "Failed to create directory:\r\n%s"

using W = ResourceWriter;

// One row per category in tree order, one cell per entry of its format list.
constexpr std::array<std::array<ResourceWriter, 4>, kTreeCategoryCount> kCategoryWriterTable = {{
    {W::Svg, W::ShapeFile, W::Swf, W::Fla},              // Shape
    {W::Swf, W::Fla, W::None, W::None},                  // Morph Shape
    {W::ImageFile, W::Swf, W::Fla, W::None},             // Image
    {W::SoundFile, W::Swf, W::Fla, W::None},             // Sound
    {W::VideoFile, W::Swf, W::Fla, W::None},             // Video
    {W::Svg, W::Swf, W::Fla, W::None},                   // Font
    {W::TextFile, W::Svg, W::Swf, W::Fla},               // Text
    {W::SpriteHtml5, W::Swf, W::Fla, W::None},           // Sprite
    {W::Swf, W::Fla, W::None, W::None},                  // Button
    {W::FrameSwf, W::FrameFla, W::FrameFla, W::None},    // Frame
    {W::ScriptAs, W::ScriptBin, W::ScriptHtml, W::None},  // Action
    {W::Swf, W::Fla, W::Fla, W::None},                   // Misc
}};

constexpr int kBinaryFormat = 1;  // ".bin" of the Action list

std::string FolderName(std::u16string_view text) { return SafePathComponent(WideToNativeUtf8(text)); }

} // namespace

ResourceWriter CategoryWriter(TreeCategory category, int format)
{
    const size_t row = size_t(category);
    if (row >= kCategoryWriterTable.size() || format < 0 || format >= 4) return W::None;
    return kCategoryWriterTable[row][size_t(format)];
}

std::u16string DisplayNameCut(std::u16string_view text)
{
    std::u16string cut(text.substr(0, text.find(u'(')));
    std::erase(cut, u' ');
    return cut;
}

unsigned ResourceExportRefusal(const CResourceTree& tree)
{
    if (tree.GetCount() == 0) return 62105;
    if (!tree.IsParsed()) return 62114;
    if (tree.CountCheckedResources() == 0) return 62106;
    return 0;
}

CheckedResourceExport::CheckedResourceExport(CResourceTree& tree, ResourceTreeHost& host, AuthoringWriters& writers)
    : tree_(tree), host_(host), writers_(writers)
{
}

CheckedResourceExport::~CheckedResourceExport() = default;

CheckedExportReport CheckedResourceExport::ExportCheckedResources(const std::string& basePath)
{
    report_ = {};
    names_.clear();
    base_ = basePath;
    movie_ = GetSwfParser();
    host_.SetBusy(true);
    // The FLA documents of a run take the version the movie needs and open nothing.
    const FlaRunSettings saved = writers_.GetFlaRunSettings();
    writers_.SetFlaRunSettings({0, 2});
    for (size_t i = 0; i < kTreeCategoryCount; ++i) {
        const auto category = TreeCategory(i);
        if (tree_.CountCheckedInCategory(category) == 0) continue;
        const std::string folder = (base_ / FolderName(host_.LoadString(kCategoryNameIds[i]))).string();
        if (MakeFolder(folder, true) != FolderMade::Made) {
            report_.stopped = true;
            break;
        }
        ExportCategory(folder, category);
        if (IsOverwriteRunCancelled()) break;
    }
    report_.cancelled = IsOverwriteRunCancelled();
    writers_.SetFlaRunSettings(saved);
    host_.SetBusy(false);
    return std::move(report_);
}

void CheckedResourceExport::ExportCategory(const std::string& folder, TreeCategory category)
{
    const TreeItemId categoryItem = tree_.GetCategoryItem(category);
    if (categoryItem == kNoItem || !tree_.HasChildren(categoryItem)) return;
    if (!movie_) movie_ = GetSwfParser();
    const int format = tree_.exportFormats[size_t(category)];
    if (category == TreeCategory::Action) {
        actionFolder_ = folder;
        ExportActionCategory(folder, format);
        return;
    }
    const ResourceWriter writer = CategoryWriter(category, format);
    for (TreeItemId child : tree_.GetChildren(categoryItem)) {
        if (tree_.GetCheckState(child) <= kUnchecked) continue;
        Write(writer, folder, child);
        if (IsOverwriteRunCancelled()) return;
    }
    if (category == TreeCategory::Sprite && spriteFrames) ExportCheckedSpriteFrames(folder);
}

// The checked frames of each sprite, in a folder named after the sprite, by
// the frame writer of the sprite's format (SWF or FLA).
void CheckedResourceExport::ExportCheckedSpriteFrames(const std::string& folder)
{
    const ResourceWriter frameWriter =
        CategoryWriter(TreeCategory::Frame, tree_.exportFormats[size_t(TreeCategory::Sprite)] - 1);
    if (frameWriter == W::None) return;
    for (TreeItemId sprite : tree_.GetChildren(tree_.GetCategoryItem(TreeCategory::Sprite))) {
        if (!tree_.HasChildren(sprite) || tree_.CountCheckedChildren(sprite) == 0) continue;
        const std::string subFolder = (fs::path(folder) / FolderName(DisplayNameCut(tree_.GetItemText(sprite)))).string();
        // A folder that cannot be made leaves its frames to fail one by one.
        if (MakeFolder(subFolder, false) == FolderMade::NotAFolder) return;
        for (TreeItemId frame : tree_.GetChildren(sprite)) {
            if (tree_.GetCheckState(frame) <= kUnchecked) continue;
            Write(frameWriter, subFolder, frame);
            if (IsOverwriteRunCancelled()) return;
        }
    }
}

// Level by level: an entry with checked children gets a folder of its own
// for them, and a checked item is written into its parent's folder. Of an
// ActionScript 3 movie only classes are written, never package folders; the
// ".bin" format writes only the top-level entries and makes no folders.
void CheckedResourceExport::ExportActionCategory(const std::string& folder, int format)
{
    const TreeItemId action = tree_.GetCategoryItem(TreeCategory::Action);
    const ResourceWriter writer = CategoryWriter(TreeCategory::Action, format);
    const bool as3 = movie_ && movie_->GetScriptVersion() == 2;
    std::deque<std::pair<TreeItemId, std::string>> queue;
    for (TreeItemId child : tree_.GetChildren(action)) queue.emplace_back(child, folder);
    while (!queue.empty()) {
        const auto [item, parentFolder] = std::move(queue.front());
        queue.pop_front();
        if (tree_.HasChildren(item) && tree_.CountCheckedChildren(item) > 0) {
            const std::string subFolder =
                (fs::path(parentFolder) / FolderName(DisplayNameCut(tree_.GetItemText(item)))).string();
            if (format != kBinaryFormat && MakeFolder(subFolder, false) != FolderMade::Made) return;
            for (TreeItemId child : tree_.GetChildren(item)) queue.emplace_back(child, subFolder);
        }
        if (tree_.GetCheckState(item) <= kUnchecked) continue;
        const bool write = as3 ? !tree_.HasChildren(item) : format != kBinaryFormat || tree_.GetParent(item) == action;
        if (!write) continue;
        const int image = tree_.GetItemImage(item);
        if (image == kImageFlexApplication || image == kImageFlexItem) ExportMxmlItem(parentFolder, item);
        else Write(writer, parentFolder, item);
        if (IsOverwriteRunCancelled()) return;
    }
}

void CheckedResourceExport::Write(ResourceWriter writer, const std::string& folder, TreeItemId item)
{
    switch (writer) {
    case W::None: return;
    case W::Svg: return ExportSvg(folder, item);
    case W::ShapeFile: return ExportShapeFile(folder, item);
    case W::Swf: return ExportSwf(folder, item);
    case W::Fla: return ExportFla(folder, item);
    case W::ImageFile: return ExportImageFile(folder, item);
    case W::SoundFile: return ExportSoundFile(folder, item);
    case W::VideoFile: return ExportVideoFile(folder, item);
    case W::TextFile: return ExportTextFile(folder, item);
    case W::SpriteHtml5: return ExportSpriteHtml5(folder, item);
    case W::FrameSwf: return ExportFrameSwf(folder, item);
    case W::FrameFla: return ExportFrameFla(folder, item);
    case W::ScriptAs: return ExportScriptAs(folder, item);
    case W::ScriptBin: return ExportScriptBin(folder, item);
    case W::ScriptHtml: return ExportScriptHtml(folder, item);
    }
}

// A file standing where the folder should be counts as "not a folder"
// (ENOTDIR), the system's own error otherwise; both are shown with 50002.
CheckedResourceExport::FolderMade CheckedResourceExport::MakeFolder(const std::string& path, bool withParents)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    int error = 0;
    FolderMade made = FolderMade::Made;
    if (fs::is_directory(status)) return FolderMade::Made;
    if (fs::exists(status)) {
        error = ENOTDIR;
        made = FolderMade::NotAFolder;
    } else {
        ec.clear();
        if (withParents) fs::create_directories(path, ec);
        else fs::create_directory(path, ec);
        if (!ec) return FolderMade::Made;
        error = ec.value();
        made = FolderMade::Failed;
    }
    report_.folderFailures.push_back({path, error});
    host_.ShowError(kFolderFailed, NativeUtf8ToWide(DisplayText(path)) + u"\r\n" +
                                       NativeUtf8ToWide(std::generic_category().message(error)));
    return made;
}

} // namespace kvx
