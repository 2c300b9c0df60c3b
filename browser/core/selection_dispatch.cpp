// What selecting a tree item shows: the movie, a frame or one resource in
// the player, a category's thumbnails, the sound view or a script's text;
// then the information page, the hex range and the caption path.
#include "browser/core/resource_tree.h"

#include "appcore/option_values.h"
#include "appcore/temp_names.h"
#include "browser/core/as_dump_buffer.h"
#include "browser/core/current_movie.h"
#include "browser/core/info_list.h"
#include "browser/core/modified_movie.h"
#include "browser/core/tree_images.h"
#include "swf/parse/projector.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/tag_table.h"
#include "swf/records/tag_code.h"
#include "util/file_io.h"
#include "util/utf.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <strings.h>

namespace kvx {

namespace {

constexpr unsigned kSelectionLoading = 62146;  // "Loading:"
constexpr unsigned kReplaceFailed = 53;        // "Failed to replace the file: \r\n %s"

// A pixel is 20 twips, so an xmax of 11000 becomes 550. The target lists both x values before the
// y values.
FramePixelRect ToPixels(const TwipsRect& rect) { return {rect.xmin / 20, rect.xmax / 20, rect.ymin / 20, rect.ymax / 20}; }

// Compares the end of the path without regard to case, so "A.SWF" matches ".swf". The extension is
// passed with its dot, and the length test keeps the pointer from starting before the text.
bool HasExtension(const std::string& path, const char* extension)
{
    const size_t length = std::char_traits<char>::length(extension);
    return path.size() >= length && strcasecmp(path.c_str() + path.size() - length, extension) == 0;
}

// Gives null for no item, for an item that holds another type and for a stored null, so one test
// covers all three. An existing item is still required, as only kNoItem is caught here.
template <typename T>
T* DataOf(const ResourceTreeModel& tree, TreeItemId item)
{
    T* const* data = item == kNoItem ? nullptr : std::get_if<T*>(&tree.GetItemData(item));
    return data ? *data : nullptr;
}

// The projector's movie copied into `target`; false when no movie header
// stands at any of the projector offsets.
bool ExtractProjectorMovie(const std::string& path, const std::string& target)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The size is found by seeking to the end, and a failed tellg gives -1, which is rejected
    // before it is turned into an unsigned number.
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length < 0) return false;
    // Reads three bytes at one candidate offset. The clear is needed because an attempt past the
    // end of the file leaves the stream failed, and each later attempt would then fail as well.
    const auto read = [&in](uint64_t offset, uint8_t (&bytes)[3]) {
        in.clear();
        return bool(in.seekg(std::streamoff(offset)).read(reinterpret_cast<char*>(bytes), 3));
    };
    const std::optional<uint64_t> offset = FindProjectorMovieOffset(uint64_t(length), read);
    return offset && CopyFileTail(path, *offset, target);
}

} // namespace

// One temporary file serves the previews, each overwriting the one before. The name is made on
// first use; if that fails it stays empty, the next call tries again, and callers must check for
// it.
const std::string& CResourceTree::PreviewFile()
{
    if (previewFile_.empty()) previewFile_ = MakeUniqueFileName({}, "~korvex", "swf");
    return previewFile_;
}

std::u16string CResourceTree::CaptionPath(TreeItemId item) const
{
    std::u16string path;
    // Climbs from the item to the root and puts each parent in front, so an item "shape 5" below
    // "Shape" in "movie" gives "movie>Shape>shape 5".
    for (TreeItemId at = item; at != kNoItem; at = GetParent(at))
        path = at == item ? GetItemText(at) : GetItemText(at) + u">" + path;
    return path;
}

void CResourceTree::OnSelChanged(TreeItemId item)
{
    // While ReselectItem moves the selection it sets this flag, so the change it causes is not
    // dispatched a second time.
    if (dispatching_) return;
    Dispatch(item);
}

// Dispatch is called directly, so the views are renewed even when the root is already selected and
// nothing changes in the selection.
void CResourceTree::ReselectRoot()
{
    Dispatch(root_);
    SelectItem(root_);
}

// Shows the item again, even if it is the current one. In that case the flag is set during
// SelectItem, so a change reported for it is ignored; for another item the flag stays false.
void CResourceTree::ReselectItem(TreeItemId item)
{
    const bool selected = item == GetSelection();
    Dispatch(item);
    // Selecting another item runs the dispatch once more, as the user's would.
    dispatching_ = selected;
    SelectItem(item);
    dispatching_ = false;
}

void CResourceTree::ShowPendingPreview(TreeItemId item)
{
    if (!views_) return;
    views_->ShowPlayer();
    // An edit without a movie, or one that cannot be parsed, plays nothing, but the information
    // page below is updated all the same.
    if (CMySWFParse* edited = LoadEditedPreview(item)) PlayWritten(editedPreviewPath_, edited->GetStageRect());
    UpdateInfoPages(item, true);
}

void CResourceTree::ShowFinishedShapeEdit(TreeItemId item)
{
    CSWFTag* record = views_ ? DataOf<CSWFTag>(*this, item) : nullptr;
    // The original record is exported in any case, since that call fills in the bounds for the
    // player. The edit's own movie is then played in its place if there is one.
    const std::string& target = PreviewFile();
    if (!record || target.empty()) return;
    TwipsRect bounds;
    if (!GetSwfParser()->ExportTagAsSwf(target, *record, bounds, true)) return;
    const EditSWFAndValue* edit = pendingEdits.Lookup(item);
    PlayWritten(edit && !edit->tempMovie.empty() ? edit->tempMovie : target, bounds);
    UpdateInfoPages(item, true);
    // Has to follow UpdateInfoPages, which resets the hex range.
    SetHexRangeOf(item);
    views_->RecalcLayout();
}

void CResourceTree::RefreshThumbnails()
{
    if (!views_) return;
    // Only marks the list as outdated. PreviewCategory fills it again when a category is next
    // shown.
    if (ThumbnailListState* list = views_->Thumbnails()) list->refill = true;
    views_->RestartThumbnailCache();
}

void CResourceTree::DiscardPendingEdits()
{
    // The edits go first, because selecting the root plays a rebuilt movie as long as any
    // replacement is pending.
    pendingEdits.ResetAll(*this);
    RefreshThumbnails();
    ReselectRoot();
}

// Shows an item in three steps: the main view, then the information page, then the hex range,
// caption and edit page. It does nothing before the views are attached and the tree has content.
// The busy state is raised after that test, so each return below it has to lower it again.
void CResourceTree::Dispatch(TreeItemId item)
{
    if (!views_ || root_ == kNoItem || !HasChildren(root_)) return;
    host_.SetBusy(true);
    // Cleared for each item, and set again only by ShowScriptSource.
    scriptShown_ = false;
    views_->SetHexRange(0, -1);
    views_->ResetPlayer();
    // The player and the hex range are already reset here, so an item that is gone leaves them
    // empty instead of showing the one before.
    if (item == kNoItem || !Exists(item)) {
        host_.SetBusy(false);
        return;
    }

    const TreeItemId parent = GetParent(item);
    const TreeItemId action = GetCategoryItem(TreeCategory::Action);
    const bool scriptItem = item == action || IsInActionBranch(item);
    bool infoPages = true;
    if (item == root_) {
        // The rest of the window would show the edits as made.
        if (!PreviewRoot()) {
            host_.SetBusy(false);
            return;
        }
        infoPages = false;
    } else if (item == action) {
        views_->ShowPlayer();
    } else if (scriptItem) {
        // Flex items sit in the Action branch beside the scripts, and their tree image is what
        // sends them to the MXML text.
        const int image = GetItemImage(item);
        if (image == kImageFlexApplication || image == kImageFlexItem) ShowMxmlSource(item);
        else ShowScriptSource(item);
    } else if (parent == root_ && item != GetCategoryItem(TreeCategory::Sound) &&
               item != GetCategoryItem(TreeCategory::Misc)) {
        PreviewCategory(item);
    } else if (item == GetCategoryItem(TreeCategory::Sound)) {
        // Sound is left out of the category case above because it has a view of its own. Misc is
        // left out too, but falls through to the player at the end.
        views_->ShowSoundView();
    } else if (parent == GetCategoryItem(TreeCategory::Shape) && views_->FollowInShapeEditor(item)) {
        // The open shape editor shows the shape instead of the player.
    } else {
        views_->ShowPlayer();
        PreviewResource(item);
    }

    // This must come after the script is shown, because the line count is read from the code view.
    if (scriptItem) {
        // The script's own facts follow it, with the line count of the text
        // just shown.
        if (InfoListModel* page = views_->GeneralPage()) {
            // Climbs to the entry directly below Action, whose record the page describes. For
            // Action itself the climb passes the root and ends at kNoItem, which DataOf turns into
            // null.
            TreeItemId entry = item;
            while (entry != kNoItem && GetParent(entry) != action) entry = GetParent(entry);
            page->ShowScriptProperties(DataOf<CSWFTag>(*this, entry), views_->CodeLineCount());
            views_->GeneralPageChanged();
        }
    } else if (infoPages) {
        // The order is fixed: UpdateInfoPages resets the hex range, so setting it first would lose
        // it.
        UpdateInfoPages(item, true);
        SetHexRangeOf(item);
    }

    views_->RecalcLayout();
    views_->SetCaption(CaptionPath(item));
    // An edited resource shows its edit page with what replaced it; a shape
    // is edited in the shape editor instead.
    const EditSWFAndValue* edit = item != root_ ? pendingEdits.Lookup(item) : nullptr;
    if (edit && parent != GetCategoryItem(TreeCategory::Shape)) views_->ShowEditPage(item, edit->displayText);
    else views_->HideEditPage();
    host_.SetBusy(false);
}

// False means only that the pending edits could not be built into a movie, and Dispatch then
// stops. A file that is neither .swf nor .exe plays nothing but still returns true.
bool CResourceTree::PreviewRoot()
{
    views_->ShowPlayer();
    CMySWFParse& movie = *GetSwfParser();
    if (pendingEdits.HasPendingReplacements(*this)) {
        // Each preview of the root shows every pending edit in a new movie.
        const RebuiltMovie rebuilt = PrepareRebuiltMovie(*this, false);
        // The notice has a place for a path and gets the one of the rebuilt movie, converted to
        // the wide text the host takes.
        if (!rebuilt.ok) {
            host_.ShowNotice(kReplaceFailed, NativeUtf8ToWide(rebuilt.path));
            return false;
        }
        // The thumbnails show the edits too.
        if (ThumbnailListState* list = views_->Thumbnails()) list->refill = true;
        views_->PlayMovie(rebuilt.path, ToPixels(movie.GetStageRect()));
    } else if (HasExtension(currentPath_, ".swf")) {
        views_->PlayMovie(currentPath_, ToPixels(movie.GetStageRect()));
    } else if (HasExtension(currentPath_, ".exe")) {
        // The movie inside a projector is copied out to the preview file first. If none is found
        // the player stays empty, while the character list below is still filled.
        const std::string& target = PreviewFile();
        if (!target.empty() && ExtractProjectorMovie(currentPath_, target))
            views_->PlayMovie(target, ToPixels(movie.GetStageRect()));
    }
    if (InfoListModel* page = views_->GeneralPage()) {
        std::vector<CSWFTag*> records;
        CollectRecords(root_, records);
        // Records that define no character (file attributes, metadata,
        // scripts) have no id to list.
        std::erase_if(records, [](const CSWFTag* record) { return !record || !IsDefinitionTag(record->tagCode); });
        page->ListCharacters(records);
        views_->GeneralPageChanged();
    }
    const std::u16string& rootText = GetItemText(root_);
    // The cache is tied to the root's text, so coming back to the root of the same movie keeps the
    // pictures, and a new text starts them afresh.
    if (thumbnailCacheName_.empty() || thumbnailCacheName_ != rootText) views_->RestartThumbnailCache();
    thumbnailCacheName_ = rootText;
    return true;
}

// Fills the thumbnail list with one entry per child, unless the list already shows this category
// of this file. A null list means there is nothing to fill, and the method ends after the view is
// shown.
void CResourceTree::PreviewCategory(TreeItemId category)
{
    views_->ShowThumbnails();
    ThumbnailListState* list = views_->Thumbnails();
    if (!list) return;
    const std::vector<TreeItemId>& children = GetChildren(category);
    const bool edited =
        std::any_of(children.begin(), children.end(), [this](TreeItemId child) { return pendingEdits.HasEntry(child); });
    // Cached pictures of an edited item show what it was.
    if (edited) views_->RestartThumbnailCache();
    // Each of these must hold to keep the list. A single edited child forces a refill on each
    // visit, since its entry carries the path of the edit's movie.
    if (list->category == category && list->path == currentPath_ && !list->refill && !edited) return;
    // Shown with the parse's text: "Loading:" replaces it.
    host_.ReportParseProgress(0, int(children.size()));
    host_.SetProgressText(host_.LoadString(kSelectionLoading));
    list->entries.clear();
    list->entries.reserve(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        const TreeItemId child = children[i];
        const EditSWFAndValue* edit = pendingEdits.Lookup(child);
        const CSWFFrame* frame = DataOf<CSWFFrame>(*this, child);
        // The last field is the frame number, counted from 0, or -1 for a child that is no frame,
        // so 0 stays a valid frame.
        list->entries.push_back({child, GetItemText(child), DataOf<CSWFTag>(*this, child),
                                 GetCheckState(child) == kChecked, edit ? edit->tempMovie : std::string(),
                                 frame ? int(frame->frameNumber) : -1});
        host_.ReportParseProgress(1, int(i + 1));
    }
    // Recorded only after the entries are in place, as the test above compares against these
    // values. The refill mark is taken back here.
    list->category = category;
    list->path = currentPath_;
    list->refill = false;
    ++list->refills;
    views_->ThumbnailsChanged();
    // "Load all symbols before explore": every picture now, not as it scrolls into sight.
    if (GetOptionValues().general.loadAllSymbolsBeforeExplore != 0) {
        host_.ReportParseProgress(0, int(children.size()));
        host_.SetProgressText(host_.LoadString(kSelectionLoading));
        views_->MakeAllThumbnails([this](int made) { host_.ReportParseProgress(1, made); });
    }
    // Ends the progress started above and is reached with or without the loading of all pictures.
    // The early returns come before the start, so they need no such call.
    host_.ReportParseProgress(2, 0);
}

void CResourceTree::PlayWritten(const std::string& path, const TwipsRect& rect)
{
    views_->PlayMovie(path, ToPixels(rect));
}

// Picks the preview by the item's place in the tree. Frames and sounds are handled first and
// return, so only the remaining resources are checked for a pending edit before their record is
// exported. When an export fails, nothing is played.
void CResourceTree::PreviewResource(TreeItemId item)
{
    const TreeItemId parent = GetParent(item);
    const TreeItemId grandparent = GetParent(parent);
    CMySWFParse& movie = *GetSwfParser();
    const std::string& target = PreviewFile();
    if (target.empty()) return;
    TwipsRect rect;
    CSWFFrame* frame = DataOf<CSWFFrame>(*this, item);
    // A frame of the main timeline is exported on its own, while one of a sprite, two levels below
    // the Sprite category, needs the sprite's record as well.
    if (parent == GetCategoryItem(TreeCategory::Frame)) {
        if (frame && movie.ExportPlacementsAsMovie(target, *frame, rect, true)) PlayWritten(target, rect);
        return;
    }
    if (grandparent == GetCategoryItem(TreeCategory::Sprite)) {
        CSWFTag* sprite = DataOf<CSWFTag>(*this, parent);
        if (frame && sprite && movie.ExportPlacementsAsMovie(target, *sprite, *frame, rect, true))
            PlayWritten(target, rect);
        return;
    }
    if (parent == GetCategoryItem(TreeCategory::Sound)) {
        views_->PreviewSound(item);
        return;
    }
    if (pendingEdits.HasEntry(item)) {
        // The edit's movie is played on its own stage size, not on the bounds of the record it
        // replaces.
        if (CMySWFParse* edited = LoadEditedPreview(item)) PlayWritten(editedPreviewPath_, edited->GetStageRect());
        return;
    }
    if (CSWFTag* record = DataOf<CSWFTag>(*this, item))
        if (movie.ExportTagAsSwf(target, *record, rect, true)) PlayWritten(target, rect);
}

// Items with neither a frame nor a record leave the range as it is, which is why Dispatch resets
// it beforehand.
void CResourceTree::SetHexRangeOf(TreeItemId item)
{
    const TreeItemId parent = GetParent(item);
    const bool frameItem = parent == GetCategoryItem(TreeCategory::Frame) ||
                           GetParent(parent) == GetCategoryItem(TreeCategory::Sprite);
    CSWFFrame* frame = frameItem ? DataOf<CSWFFrame>(*this, item) : nullptr;
    if (frame) {
        // The frame runs from the end of the frame before it (or the start
        // of its timeline) through its ShowFrame record.
        uint64_t start = GetSwfParser()->GetFirstRecordPosition();
        if (frame->owner) {
            const auto& frames = frame->owner->Frames();
            // The first frame of a sprite has none before it, so it starts at the sprite's record
            // and takes in its header. The first frame of the main timeline keeps the position of
            // the movie's first record.
            if (frame->owner->tagCode != TagCode::MovieRoot) start = frame->owner->recordOffset;
            for (size_t i = 1; i < frames.size(); ++i)
                if (frames[i].get() == frame) start = uint64_t(frames[i - 1]->recordOffset) + frames[i - 1]->recordLength;
        }
        // If the frame before has its record at 300 with length 2 and this one has it at 500 with
        // length 2, the range starts at 302 and is 200 long. Offsets are added in 64 bits, and an
        // end before the start gives length 0 rather than a huge unsigned number.
        const uint64_t end = uint64_t(frame->recordOffset) + frame->recordLength;
        views_->SetHexRange(int64_t(start), int64_t(end > start ? end - start : 0));
    } else if (CSWFTag* record = DataOf<CSWFTag>(*this, item)) {
        views_->SetHexRange(record->recordOffset, record->recordLength);
    }
}

// Returns the parsed movie of an edit, or null when there is no edit, no movie or no successful
// parse. The tree keeps ownership, and the pointer is good only until another edit's movie is
// loaded in its place.
CMySWFParse* CResourceTree::LoadEditedPreview(TreeItemId item)
{
    const EditSWFAndValue* edit = pendingEdits.Lookup(item);
    if (!edit || edit->tempMovie.empty()) return nullptr;
    // Parsing is skipped while the path is unchanged, so the preview and the information page
    // share one parse.
    if (editedPreview_ && editedPreviewPath_ == edit->tempMovie) return editedPreview_.get();
    auto movie = std::make_unique<CMySWFParse>();
    movie->SetSourcePath(edit->tempMovie);
    movie->SetSourceFileName(FileNamePart(edit->tempMovie));
    // Emptied before the parse, so a failure leaves nothing of the earlier edit behind and the
    // next call tries again.
    editedPreviewPath_.clear();
    editedPreview_.reset();
    if (!movie->ParseFile(edit->tempMovie, false)) return nullptr;
    editedPreview_ = std::move(movie);
    editedPreviewPath_ = edit->tempMovie;
    return editedPreview_.get();
}

// Chooses the list or property page for an item from its depth and its category. It also resets
// the hex range, even when it then returns early, so callers that want a range set it afterwards.
void CResourceTree::UpdateInfoPages(TreeItemId item, bool withPendingEdit)
{
    if (!views_) return;
    views_->SetHexRange(0, -1);
    InfoListModel* page = views_->GeneralPage();
    if (!page || item == kNoItem || !Exists(item)) return;
    const TreeItemId parent = GetParent(item);
    const TreeItemId grandparent = GetParent(parent);
    const TreeItemId sprites = GetCategoryItem(TreeCategory::Sprite);
    // Neither a category nor directly below one, so the item lies deeper. Only the frames of a
    // sprite have a page there; for others the page stays as it was.
    if (parent != root_ && grandparent != root_) {
        if (grandparent != sprites || sprites == kNoItem) return;
        page->ListFrameObjects(DataOf<CSWFFrame>(*this, item));
        views_->GeneralPageChanged();
        return;
    }
    // A category stands for itself and a resource for its parent, so the chain below can serve
    // both with one comparison each.
    const TreeItemId category = parent == root_ ? item : parent;
    std::vector<CSWFTag*> records;
    if (item != sprites) CollectRecords(item, records);
    const TreeItemId frames = GetCategoryItem(TreeCategory::Frame);
    if (withPendingEdit && parent != root_ && pendingEdits.HasEntry(item)) {
        // An edited resource shows the record that replaces it.
        CMySWFParse* edited = LoadEditedPreview(item);
        CSWFTag* record = records.empty() ? nullptr : records.front();
        if (record) {
            // The replacement is looked up by category in the edit's movie. It is null if that
            // movie cannot be loaded, and the original record is passed along either way.
            const CSWFTag* replacement = edited ? FindCharacterOfKind(*edited, record->GetCategory()) : nullptr;
            page->ShowReplacedObjectProperties(*record, replacement);
        } else {
            page->ShowObjectProperties(nullptr);
        }
        views_->GeneralPageChanged();
        return;
    }
    // A single resource shows its properties instead of a list of one. Sprites are named
    // separately because they have frames as children and would fail the test for leaves.
    if ((!HasChildren(item) && records.size() == 1 && category != frames) || parent == sprites) {
        page->ShowObjectProperties(records.empty() ? nullptr : records.front());
    } else if (category == GetCategoryItem(TreeCategory::Shape)) {
        page->ListShapes(records);
    } else if (category == GetCategoryItem(TreeCategory::Image)) {
        page->ListImages(records);
    } else if (category == GetCategoryItem(TreeCategory::Sound)) {
        page->ListSounds(records);
    } else if (category == GetCategoryItem(TreeCategory::Font)) {
        page->ListFonts(records);
    } else if (category == GetCategoryItem(TreeCategory::Text)) {
        page->ListTexts(records);
    } else if (category == sprites) {
        page->ListFramePlacements(records);
    } else if (category == GetCategoryItem(TreeCategory::Button)) {
        page->ListButtons(records);
    } else if (category == frames) {
        // The Frame category itself holds no frame, so the page is given null for it and the
        // frame's own data for a single frame.
        page->ListFrameObjects(DataOf<CSWFFrame>(*this, item));
    } else if (category == GetCategoryItem(TreeCategory::Action)) {
        page->ShowScriptProperties(DataOf<CSWFTag>(*this, item), views_->CodeLineCount());
    } else {
        page->ListCharacters(records);
    }
    views_->GeneralPageChanged();
}

void CResourceTree::ShowScriptSource(TreeItemId item)
{
    // Set before the text is loaded, so it is true even if the dump gives no file.
    scriptShown_ = true;
    views_->ShowCodeView();
    std::string path;
    // The buffer belongs to the display mode, so source and p-code texts of one item are kept
    // apart. The path comes back through the last argument.
    SEARCH::GetAsDumpBuffer(views_->CodeDisplayMode()).Dump(*this, item, path);
    ShowScriptFile(path);
}

// Goes the same way as ShowScriptSource, but leaves scriptShown_ as Dispatch cleared it.
void CResourceTree::ShowMxmlSource(TreeItemId item)
{
    views_->ShowCodeView();
    std::string path;
    SEARCH::GetAsDumpBuffer(views_->CodeDisplayMode()).Dump(*this, item, path);
    ShowScriptFile(path);
}

void CResourceTree::ShowScriptFile(const std::string& path)
{
    std::error_code error;
    // With no path or no file there is no text to set, and the code view keeps what it has without
    // a message.
    if (path.empty() || !std::filesystem::exists(path, error)) return;
    std::vector<uint8_t> bytes;
    // Cleared so that an old error is not reported. If the read fails without setting errno, EIO
    // stands in, so the message always has an error to name.
    errno = 0;
    if (!ReadFileBytes(path, bytes, SEARCH::kMaxDumpBytes)) {
        host_.ShowFileError(path, errno != 0 ? errno : EIO);
        return;
    }
    views_->SetCodeText(std::string(bytes.begin(), bytes.end()));
}

} // namespace kvx
