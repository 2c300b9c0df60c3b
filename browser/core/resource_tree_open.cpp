// Opening a file in the tree: the states empty, header read, parsed, failed
// and video, and the moves between them.
#include "browser/core/resource_tree.h"

#include "browser/core/as_search_engine.h"
#include "browser/core/component_index.h"
#include "browser/core/current_movie.h"
#include "browser/core/flex_export_context.h"
#include "browser/core/sound_dump_buffer.h"
#include "browser/core/tree_images.h"
#include "browser/core/unreadable_movie.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx {

namespace {

constexpr unsigned kLoading = 62146;  // "Loading:"

// The movie's path and the name its messages show.
void NameMovie(CMySWFParse& movie, const std::string& path)
{
    movie.SetSourcePath(path);
    movie.SetSourceFileName(FileNamePart(path));
}

// A movie cut short opens with what there is, and the user is told.
void TellCutShort(const CMySWFParse& movie, ResourceTreeHost& host)
{
    // Passed on even when empty, so that the warning of an earlier movie goes away.
    const std::string& cutShort = movie.GetCutShortWarning();
    host.ShowMovieWarning(cutShort.empty() ? std::u16string()
                                           : NativeUtf8ToWide(movie.GetSourceFileName() + ": " + cutShort));
}

} // namespace

std::string FileNamePart(std::string_view path)
{
    // "/a/b.swf" gives "b.swf", a path without a slash is returned whole, and one that ends in a
    // slash gives an empty name.
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool CanOpenFile(const std::string& path, ResourceTreeHost& host)
{
    const auto native = NativeUtf8(path);
    // A path with no usable native form is reported as a missing file, without trying to open it.
    if (!native || native->empty()) {
        host.ShowFileError(path, ENOENT);
        return false;
    }
    const int fd = ::open(native->c_str(), O_RDONLY | O_CLOEXEC);
    // Saved at once, because the calls below may change errno.
    int error = fd < 0 ? errno : 0;
    struct stat info {};
    // Opening a directory for reading succeeds, so it has to be turned into an error by hand.
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
    if (fd >= 0) ::close(fd);
    if (error == 0) return true;
    host.ShowFileError(path, error);
    return false;
}

CResourceTree::CResourceTree(ResourceTreeHost& host) : host_(host) {}

CResourceTree::~CResourceTree() = default;

CResourceTree::State CResourceTree::GetState() const
{
    // A video has a root but neither of the other flags, so it must be told apart before parsed_
    // is asked; otherwise it would pass for a movie with only its header read.
    if (root_ == kNoItem) return State::Empty;
    if (video_) return State::Video;
    return parsed_ ? State::Parsed : State::HeaderRead;
}

bool CResourceTree::OpenFile(const std::string& path, bool lazy)
{
    // A file that cannot be read leaves the movie shown before it as it was,
    // and is not opened again at the next start.
    std::unique_ptr<CMySWFParse> header = ReadHeader(path);
    if (!header) {
        host_.ForgetLastLoadFile(path);
        return false;
    }
    // Runs only once the new header is read, and before that header becomes the current movie,
    // since the reset deletes the current movie and clears the path and flags set below.
    ResetTree();
    currentPath_ = path;
    SetCheckMode(true);
    CComponentIndex::GetInstance().ClearUsedClasses();
    headerRead_ = true;
    bool ok = true;
    // Has to come before the header is moved away. A full load reports this itself, from the movie
    // it has read whole.
    if (lazy) TellCutShort(*header, host_);
    SetSwfParser(std::move(header));
    // Needs both the path and the current movie set above: the root's text comes from one, its
    // image from the other.
    CreateCategoryItems();
    if (!lazy) {
        ok = LoadMovie(path);
        // parsed_ is set by now, so OnItemExpanding lets this through without a second parse.
        if (ok) Expand(root_);
    }
    if (ok) host_.SetLastLoadFile(path);
    else host_.ForgetLastLoadFile(path);
    // A failed file leaves no facts of the movie before it on show. The new
    // movie's name and facts show at once, while its preview is read.
    host_.ShowSwfProperties(ok ? GetSwfParser() : nullptr);
    // The root is gone when the full parse failed, since CloseFailedMovie resets the tree.
    if (selectRootAfterOpen_ && root_ != kNoItem) {
        if (views_) views_->SetCaption(CaptionPath(root_));
        SelectItem(root_);
    }
    return ok;
}

std::unique_ptr<CMySWFParse> CResourceTree::ReadHeader(const std::string& path)
{
    if (!CanOpenFile(path, host_)) return nullptr;
    auto movie = std::make_unique<CMySWFParse>();
    NameMovie(*movie, path);
    if (movie->ParseFile(path, true)) return movie;
    host_.ShowError(UnreadableMovieMessage(*movie), TreeText(FileNamePart(path)));
    return nullptr;
}

bool CResourceTree::LoadMovie(const std::string& path)
{
    host_.SetBusy(true);
    FreeFlexExportContext();
    // The movie shown stays current until the new one is read: a cancelled
    // parse leaves it as it was.
    auto parsing = std::make_unique<CMySWFParse>();
    // The reference names the movie itself, so it stays usable after the pointer is moved into the
    // current movie below.
    CMySWFParse& movie = *parsing;
    NameMovie(movie, path);
    ResourceTreeHost& host = host_;
    movie.SetProgressCallback([&host](int stage, int value) { host.ReportParseProgress(stage, value); });
    bool cancelled = false;
    const bool parsed = host_.RunParse([&movie, &path] { return movie.ParseFile(path, false); },
                                       [&movie] { movie.SetCancelFlag(true); }, cancelled);
    movie.SetProgressCallback(nullptr);
    // Asked before the parse's own answer, so a cancel is not shown as an unreadable file. The new
    // movie is dropped on return, parsed_ stays false, and expanding the root can try again.
    if (cancelled) {
        host_.ReportParseProgress(2, 0);
        host_.SetBusy(false);
        return false;
    }
    SetSwfParser(std::move(parsing));
    if (!parsed) {
        host_.ReportParseProgress(2, 0);
        // The message is made from the movie, so it must come before CloseFailedMovie, which
        // deletes it.
        if (!quiet_) host_.ShowError(UnreadableMovieMessage(movie), TreeText(FileNamePart(path)));
        CloseFailedMovie(path);
        host_.SetBusy(false);
        return false;
    }
    parsed_ = true;
    host_.AddRecentFile(path);

    host_.SetProgressText(host_.LoadString(kLoading));
    FillCategories(movie);
    host_.ReportParseProgress(2, 0);
    TellCutShort(movie, host_);
    if (root_ != kNoItem && GetCheckState(root_) == kChecked) SetCheckState(root_, kChecked);
    const TreeItemId sprites = GetCategoryItem(TreeCategory::Sprite);
    // Without component entries the sprites all get the plain sprite image, in place of the one
    // chosen while filling.
    if (sprites != kNoItem && !CComponentIndex::GetInstance().HasEntries())
        for (TreeItemId item : GetChildren(sprites)) SetItemImage(item, kImageSprite);
    if (views_) views_->MovieParsed();
    host_.SetBusy(false);
    return true;
}

void CResourceTree::CloseFailedMovie(const std::string& path)
{
    host_.ForgetLastLoadFile(path);
    ResetTree();  // `path` may be the current path it clears
    host_.ShowSwfProperties(nullptr);
    if (!views_) return;
    views_->SetCaption({});
    views_->ResetPlayer();
}

void CResourceTree::CreateCategoryItems()
{
    const int image = GetSwfParser()->HasProductInfo(1) ? kImageFlexMovie : kImageMovie;
    root_ = InsertItem(kNoItem, TreeText(FileNamePart(currentPath_)), image);
    // The items are made in category order, so one index serves the names, the ids and
    // TreeCategory. Empty categories stay until LabelCategories has counted their children.
    for (size_t i = 0; i < kTreeCategoryCount; ++i)
        categories_[i] = InsertItem(root_, host_.LoadString(kCategoryNameIds[i]), kImageClosedFolder);
}

void CResourceTree::ResetTree()
{
    // Entries of the old items would never match again; none are kept.
    pendingEdits.Clear();
    editedPreview_.reset();
    editedPreviewPath_.clear();
    DeleteAllItems();
    root_ = kNoItem;
    categories_.fill(kNoItem);
    currentPath_.clear();
    parsed_ = headerRead_ = video_ = false;
    scriptShown_ = false;
    // Deleted after the items, whose data points at records and frames of this movie.
    DeleteSwfParser();
    GetSoundDumpBuffer().Close();
    host_.ShowMovieWarning({});
    ClearSearchResults();
    if (views_) {
        views_->CloseVideo();
        views_->ClearPages();
    }
}

bool CResourceTree::IsFileLoaded(const std::string& path) const
{
    return path == currentPath_ || path == GetSwfParser()->GetSourcePath();
}

bool CResourceTree::SetCurrentFile(const std::string& path)
{
    ResetTree();
    currentPath_ = path;
    host_.SetLastLoadFile(path);
    SetCheckMode(false);
    root_ = InsertItem(kNoItem, TreeText(FileNamePart(path)), kImageVideo);
    // Set after ResetTree, which clears it. No categories are made, so category lookups answer
    // kNoItem.
    video_ = true;
    host_.ShowVideoFileProperties(path);
    if (views_) views_->PlayVideoFile(path);
    return true;
}

void CResourceTree::OnFileNameChanged(const std::string& newPath)
{
    if (root_ == kNoItem) return;
    currentPath_ = newPath;
    // The movie takes the new name along with currentPath_, because IsFileLoaded compares a path
    // with both.
    NameMovie(*GetSwfParser(), newPath);
    SetItemText(root_, TreeText(FileNamePart(newPath)));
    if (views_ && GetSelection() != kNoItem) views_->SetCaption(CaptionPath(GetSelection()));
}

bool CResourceTree::OnItemExpanding(TreeItemId item, bool expand)
{
    // Only opening the root of a movie not yet parsed needs work; the rest is allowed as it is.
    if (item != root_ || !expand || parsed_) return true;
    // The answer decides whether the root opens: a failed or cancelled parse refuses the
    // expansion.
    if (CanOpenFile(currentPath_, host_)) return LoadMovie(currentPath_);
    CloseFailedMovie(currentPath_);
    return false;
}

void CResourceTree::OnItemExpanded(TreeItemId item, bool expanded)
{
    SetItemImage(item, expanded ? kImageOpenFolder : kImageClosedFolder);
}

} // namespace kvx
