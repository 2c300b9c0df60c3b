/*
 * Shows the places and their sub-folders as a tree that reads each folder from disk only when it
 * is needed. A selection change drives the rest: the watcher stops, the file list is filled, the
 * history takes the folder and the watcher starts on it. Each item carries its path, whether its
 * children were read, and its kind, and paths, not labels, decide which item is meant. Places,
 * list and marks have to be set before RebuildTree for its first items and selection to use them.
 * The last folder passes through the profile: SaveState writes it and SelectStartItem takes it
 * out.
 */
#include "explorer/pane/explorer_tree.h"

#include "appcore/app_profile.h"
#include "appcore/lang_manager.h"
#include "appcore/startup_options.h"
#include "appui/message_beep.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "explorer/core/folder_entries.h"
#include "explorer/core/multi_export_marks.h"
#include "explorer/pane/art_images.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/tree_change_monitor.h"
#include "util/utf.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <wx/artprov.h>
#include <wx/dnd.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

namespace kvx {

namespace {

// The values are positions in the image list, so their order must stay that of the art list in
// Create. kFolderOpen has to follow kFolder directly, because SetFolderImages reaches it by adding
// 1.
enum TreeImage { kFolder, kFolderOpen, kHome, kDisk, kMedia, kTreeImageCount };

bool IsTreeFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Gives a view into the argument, which must outlive it: "/data/pics" gives "pics", and "/" gives
// an empty view.
std::string_view LastElement(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// An absolute path without "." and ".." elements and without a final "/";
// empty for a relative one.
std::string NormalPath(const std::string& path)
{
    if (path.empty() || path.front() != '/') return {};
    // Works on the text alone and does not look at the disk or follow links:
    // "/data/./old/../pics/" becomes "/data/pics/", and the loop below takes off the last "/". The
    // root keeps its single "/".
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

// The length of `place` when it is `path` or a folder above it, else 0.
size_t PrefixLength(const std::string& path, const std::string& place)
{
    if (place.empty() || path.compare(0, place.size(), place) != 0) return 0;
    // The match must end at a path element. For the place "/data/pic" (9 characters) the path
    // "/data/pics" has 's' at index 9, so it is no match, while "/data/pic/a" has '/' there. "/"
    // needs its own test, because the character after it already belongs to a name.
    if (path.size() == place.size() || place == "/" || path[place.size()] == '/') return place.size();
    return 0;
}

} // namespace

// The data hung on every item; the tree control owns it and deletes it with the item, so pointers
// from DataOf must not be kept past a deletion.
class CExplorerTree::FolderData : public wxTreeItemData {
public:
    FolderData(std::string folder, PlaceKind placeKind) : path(std::move(folder)), kind(placeKind) {}
    std::string path;  // empty for the root
    PlaceKind kind;
    // Set once a read was tried, even when it failed; RefreshItemChildren clears it to force a new
    // one.
    bool listed = false;
};

CExplorerTree::~CExplorerTree()
{
    // The registered pointer is cleared only when it is still this tree's watcher, so that one
    // registered by another tree stays in place.
    if (monitor_) {
        monitor_->Stop();
        if (kvx::GetTreeChangeMonitor() == monitor_.get()) kvx::SetTreeChangeMonitor(nullptr);
    }
    // The items still exist here, as the base class destroys the control after this body, so the
    // selection can still be read.
    if (GetRootItem().IsOk()) SaveState();
}

bool CExplorerTree::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxTreeCtrl::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_NONE))
        return false;
    AssignImageList(
        CreateArtImageList(*this, {wxART_FOLDER, wxART_FOLDER_OPEN, wxART_GO_HOME, wxART_HARDDISK, wxART_REMOVABLE}));
    Bind(wxEVT_TREE_ITEM_EXPANDING, &CExplorerTree::OnExpanding, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CExplorerTree::OnSelChanged, this);
    Bind(wxEVT_TREE_BEGIN_DRAG, &CExplorerTree::OnBeginDrag, this);
    monitor_ = std::make_unique<CTreeDirectoryChangeMonitor>(*this);
    // The registration is a bare pointer while monitor_ keeps the ownership, which is why the
    // destructor has to take it back.
    kvx::SetTreeChangeMonitor(monitor_.get());
    return true;
}

int CExplorerTree::GetItemImage(const std::string& path, PlaceKind kind) const
{
    // Each mark state has its own run of kTreeImageCount images. State 2 with Home gives 2 * 5 + 2
    // = 12; without marks the first run is used.
    const int band = marks_ ? int(marks_->GetState(path)) * kTreeImageCount : 0;
    switch (kind) {
    case PlaceKind::Home: return band + kHome;
    case PlaceKind::FileSystem: return band + kDisk;
    case PlaceKind::Media: return band + kMedia;
    case PlaceKind::Desktop:
    case PlaceKind::Documents:
    case PlaceKind::Folder: return band + kFolder;
    }
    return band + kFolder;
}

void CExplorerTree::SetFolderImages(const wxTreeItemId& item, const std::string& path, PlaceKind kind)
{
    const int image = GetItemImage(path, kind);
    SetItemImage(item, image, wxTreeItemIcon_Normal);
    // The remainder finds the plain folder in whichever run it lies: image 5 has remainder 0, so
    // its selected image is 6, the open folder of the same run. Home, disk and media look the same
    // when selected.
    SetItemImage(item, image % kTreeImageCount == kFolder ? image + 1 : image, wxTreeItemIcon_Selected);
}

// Only listed folders have children; the root keeps its image.
void CExplorerTree::RefreshMarks()
{
    const wxTreeItemId root = GetRootItem();
    if (!root.IsOk()) return;
    // A list of parents still to visit replaces recursion, so deep trees do not use up the call
    // stack.
    std::vector<wxTreeItemId> pending{root};
    while (!pending.empty()) {
        const wxTreeItemId parent = pending.back();
        pending.pop_back();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk(); child = GetNextChild(parent, cookie)) {
            const FolderData* data = DataOf(child);
            if (!data) continue;
            SetFolderImages(child, data->path, data->kind);
            if (data->listed) pending.push_back(child);
        }
    }
}

CExplorerTree::FolderData* CExplorerTree::DataOf(const wxTreeItemId& item) const
{
    return item.IsOk() ? static_cast<FolderData*>(GetItemData(item)) : nullptr;
}

wxTreeItemId CExplorerTree::AppendFolder(const wxTreeItemId& parent, const std::string& path, const wxString& label,
                                         PlaceKind kind)
{
    // The control takes over the FolderData; the images are set next, once the item exists.
    const wxTreeItemId item = AppendItem(parent, label, -1, -1, new FolderData(path, kind));
    SetFolderImages(item, path, kind);
    // Whether it has sub-folders shows when it is opened.
    SetItemHasChildren(item, true);
    return item;
}

void CExplorerTree::RebuildTree()
{
    if (GetRootItem().IsOk()) {
        // Has to come before the items go, since the selection goes with them; SelectStartItem
        // below may read the stored folder back.
        SaveState();
        DeleteAllItems();
    }
    auto* rootData = new FolderData({}, PlaceKind::FileSystem);
    // The root's children are the places and its path is empty, so ListChildren must never try to
    // read it.
    rootData->listed = true;
    const wxTreeItemId root = AddRoot(TranslatedText(u"Computer"), kDisk, kDisk, rootData);
    for (const ExplorerPlace& place : places_) AppendFolder(root, place.path, place.label, place.kind);
    Expand(root);
    SelectStartItem();
}

void CExplorerTree::ListChildren(const wxTreeItemId& item)
{
    FolderData* data = DataOf(item);
    if (!data || data->listed) return;
    // Set before the read, so an unreadable folder counts as listed too and is not read again each
    // time it is asked for.
    data->listed = true;
    wxBusyCursor wait;
    auto entries = kvx::ReadFolderEntries(data->path, kvx::EntryDetail::FoldersOnly);
    if (!entries) {
        SetItemHasChildren(item, false);
        return;
    }
    std::sort(entries->begin(), entries->end(),
              [](const kvx::FolderEntry& a, const kvx::FolderEntry& b) { return kvx::CompareNames(a.name, b.name) < 0; });
    const std::string folder = data->path;
    for (const kvx::FolderEntry& entry : *entries)
        AppendFolder(item, kvx::JoinPath(folder, entry.name), wxString::FromUTF8(DisplayText(entry.name)),
                     PlaceKind::Folder);
    if (entries->empty()) SetItemHasChildren(item, false);
}

void CExplorerTree::OnExpanding(wxTreeEvent& event)
{
    ListChildren(event.GetItem());
    event.Skip();
}

// SortChildren calls this. It compares the names in the paths, not the labels, which may be
// escaped, and so keeps the order in which ListChildren added the items.
int CExplorerTree::OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second)
{
    const FolderData* a = DataOf(first);
    const FolderData* b = DataOf(second);
    if (!a || !b) return 0;
    return kvx::CompareNames(LastElement(a->path), LastElement(b->path));
}

wxTreeItemId CExplorerTree::FindChild(const wxTreeItemId& parent, const std::string& path)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk(); child = GetNextChild(parent, cookie))
        if (const FolderData* data = DataOf(child); data && data->path == path) return child;
    return {};
}

// Picks the nearest place, then walks down one path element at a time, opening each parent on the
// way. The target itself is not expanded. When an element is missing on disk the selection stays
// as it was, though parents opened so far remain open.
wxTreeItemId CExplorerTree::SelectPath(const std::string& path)
{
    const wxTreeItemId root = GetRootItem();
    if (!root.IsOk()) return {};
    wxTreeItemId item;
    if (path.empty()) {
        item = root;
    } else {
        const std::string target = NormalPath(path);
        if (target.empty()) return {};
        // The place nearest to the folder: a folder in the home folder is
        // reached through Home, not through the whole file system.
        size_t placeLength = 0;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId place = GetFirstChild(root, cookie); place.IsOk(); place = GetNextChild(root, cookie)) {
            const size_t length = PrefixLength(target, DataOf(place)->path);
            // With the places "/" and "/home/u" and the target "/home/u/a/b" the lengths are 1 and
            // 7, so Home wins and "/a/b" is left to walk. A length of 0 is never taken, and of two
            // equal lengths the first stays.
            if (length > placeLength) {
                placeLength = length;
                item = place;
            }
        }
        if (!item.IsOk()) return {};
        wxWindowUpdateLocker frozen(this);
        std::string folder = DataOf(item)->path;
        // A view into target, which therefore has to live through the whole loop.
        std::string_view rest = std::string_view(target).substr(placeLength);
        while (!rest.empty()) {
            while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
            const size_t slash = rest.find('/');
            const std::string_view name = rest.substr(0, slash);
            rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash);
            if (name.empty()) break;
            // Expanding sends the event that makes OnExpanding list the children, so FindChild has
            // items to search.
            Expand(item);
            // Joined just as ListChildren joins it, because FindChild compares whole path strings.
            folder = kvx::JoinPath(folder, name);
            // The disk decides: an item may stand for a folder deleted since.
            if (!IsTreeFolder(folder)) return {};
            wxTreeItemId child = FindChild(item, folder);
            if (!child.IsOk()) {
                // Made since the folder was listed, or in a folder that cannot be listed.
                child = AppendFolder(item, folder, wxString::FromUTF8(DisplayText(name)), PlaceKind::Folder);
                SortChildren(item);
            }
            item = child;
        }
    }
    // The change of selection runs OnSelChanged, which fills the list and records the folder;
    // nothing more is needed here.
    SelectItem(item);
    EnsureVisible(item);
    return item;
}

// The caller's path is left untouched on false, so a caller that goes on to use it has to clear
// it, as SaveState does.
bool CExplorerTree::GetItemPath(const wxTreeItemId& item, std::string& path) const
{
    const FolderData* data = DataOf(item);
    if (!data || data->path.empty()) return false;
    path = data->path;
    return true;
}

bool CExplorerTree::GetSelectedPath(std::string& path) const { return GetItemPath(GetSelection(), path); }

// Throws all child items away and makes new ones, so opened sub-folders close. SyncItemChildren is
// the gentler way that keeps them.
void CExplorerTree::RefreshItemChildren(const wxTreeItemId& item)
{
    FolderData* data = DataOf(item);
    if (!data) return;
    wxWindowUpdateLocker frozen(this);
    DeleteChildren(item);
    if (item == GetRootItem()) {
        for (const ExplorerPlace& place : places_) AppendFolder(item, place.path, place.label, place.kind);
        return;
    }
    // Without this reset ListChildren would return at once and leave the folder empty.
    data->listed = false;
    SetItemHasChildren(item, true);
    ListChildren(item);
}

void CExplorerTree::SyncItemChildren(const wxTreeItemId& item)
{
    FolderData* data = DataOf(item);
    if (!data || data->path.empty()) return;
    if (!data->listed) {
        // Listed when it is opened.
        SetItemHasChildren(item, true);
        return;
    }
    auto entries = kvx::ReadFolderEntries(data->path, kvx::EntryDetail::FoldersOnly);
    // After a failed read the items stay as they are, rather than all being taken for deleted.
    if (!entries) return;
    std::vector<std::string> paths;
    for (const kvx::FolderEntry& entry : *entries) paths.push_back(kvx::JoinPath(data->path, entry.name));
    // Plain byte order, as binary_search needs it; the order shown in the tree comes from
    // CompareNames and may differ.
    std::sort(paths.begin(), paths.end());
    wxWindowUpdateLocker frozen(this);
    std::vector<std::string> shown;
    std::vector<wxTreeItemId> gone;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
        const FolderData* childData = DataOf(child);
        if (!childData) continue;
        if (std::binary_search(paths.begin(), paths.end(), childData->path)) shown.push_back(childData->path);
        else gone.push_back(child);
    }
    // Deleted only after the walk, because removing a child during it would upset the cookie.
    for (const wxTreeItemId& child : gone) Delete(child);
    std::sort(shown.begin(), shown.end());
    bool added = false;
    for (const kvx::FolderEntry& entry : *entries) {
        // If the disk holds a, c and d and the tree shows a and b, then b has just been deleted, c
        // and d are appended here, and a keeps its item with its opened state.
        const std::string path = kvx::JoinPath(data->path, entry.name);
        if (std::binary_search(shown.begin(), shown.end(), path)) continue;
        AppendFolder(item, path, wxString::FromUTF8(DisplayText(entry.name)), PlaceKind::Folder);
        added = true;
    }
    if (added) SortChildren(item);
    SetItemHasChildren(item, !entries->empty());
}

void CExplorerTree::OnSelChanged(wxTreeEvent& event)
{
    event.Skip();
    // Order matters: the old watcher ends before the list is read, the new
    // one starts after.
    if (monitor_) monitor_->Stop();
    RefreshSelectedFolder();
    WatchSelectedFolder();
}

void CExplorerTree::WatchSelectedFolder()
{
    std::string path;
    if (!monitor_ || !GetSelectedPath(path)) return;
    // Stopped here as well, so a caller other than OnSelChanged cannot leave the former folder
    // watched.
    monitor_->Stop();
    // A folder that cannot be watched is shown all the same, without following its changes.
    if (monitor_->AddWatch(path)) monitor_->Start();
}

// Goes round RefreshSelectedFolder on purpose of its effects: that one would add the folder to the
// history again and fill the list from scratch.
void CExplorerTree::ReloadAfterChange()
{
    std::string path;
    if (!list_ || !GetSelectedPath(path)) return;
    SyncItemChildren(GetSelection());
    list_->ReloadFolder(path);
}

void CExplorerTree::RefreshSelectedFolder()
{
    if (!list_) return;
    std::string path;
    if (!GetSelectedPath(path)) {
        list_->Clear();
        return;
    }
    list_->FillFromFolder(path);
    // Off while Walk moves through the history, since a step back would otherwise be recorded as a
    // new visit.
    if (recording_) history_.Add(path);
}

// Steps until a folder can be selected. With the history A, B, C at C and B deleted, Back tries B,
// fails, and selects A. If A is gone too, the position returns to C and a beep sounds.
void CExplorerTree::Walk(bool back)
{
    const size_t start = history_.Index();
    recording_ = false;
    bool moved = false;
    while (const auto entry = back ? history_.Back() : history_.Forward()) {
        if (SelectPath(*entry).IsOk()) {
            moved = true;
            break;
        }
    }
    recording_ = true;
    if (moved) return;
    history_.MoveTo(start);
    MessageBeep();
}

void CExplorerTree::GoBack() { Walk(true); }

void CExplorerTree::GoForward() { Walk(false); }

void CExplorerTree::SaveState()
{
    std::string path;
    // The root and a missing selection are stored as an empty string, which SelectStartItem treats
    // as no stored folder.
    if (!GetSelectedPath(path)) path.clear();
    kvx::AppProfile().SetString(kProfileSection, kLastFolder, path);
}

void CExplorerTree::SelectStartItem()
{
    // Values of the start-up page's radio buttons: 0 marks the chosen one.
    const CStartupOptions& options = GetStartupOptions();
    // The stored folder is used when at least one of the two values is 0; with both non-zero it
    // stays unread in the profile.
    if (!(options.openLastBrowsingFolder && options.openLastParsingFile)) {
        kvx::ProfileStore& profile = kvx::AppProfile();
        const std::string stored = profile.GetString(kProfileSection, kLastFolder);
        if (!stored.empty()) {
            // Emptied before the folder is tried, so it is used once even when it cannot be
            // reached; SaveState writes a new one later.
            profile.SetString(kProfileSection, kLastFolder, "");
            if (SelectPath(stored).IsOk()) return;
        }
    }
    SelectItem(GetRootItem());
}

std::unique_ptr<wxFileDataObject> CExplorerTree::MakeDragData(const wxTreeItemId& item) const
{
    std::string path;
    if (!GetItemPath(item, path) || !IsTreeFolder(path)) return nullptr;
    // Drag data travels as URIs of UTF-8 paths.
    const wxString text = wxString::FromUTF8(path);
    // FromUTF8 gives an empty string for bytes that are not UTF-8, so a folder with such a name is
    // not dragged.
    if (text.empty()) return nullptr;
    auto data = std::make_unique<wxFileDataObject>();
    data->AddFile(text);
    return data;
}

void CExplorerTree::OnBeginDrag(wxTreeEvent& event)
{
    const std::unique_ptr<wxFileDataObject> data = MakeDragData(event.GetItem());
    if (!data) return;
    // The source only refers to the data, which must live until DoDragDrop returns at the end of
    // the drag.
    wxDropSource source(*data, this);
    source.DoDragDrop(wxDrag_CopyOnly);
}

} // namespace kvx
