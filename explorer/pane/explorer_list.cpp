/*
 * Shows a folder's movies, videos and subfolders in a virtual list whose rows live in model_, and
 * opens the file whose row gets selected. Each change goes to the model first and then through
 * ShowModel, which sets the row count and restores the selection by name. Possible projectors are
 * checked on a thread that posts its rows back to the window; StopHeaderReads has to run before
 * the model gets another folder or a new thread starts. Selections made by code set quiet_, so
 * that they open nothing. Opening goes through host_, and videoKind_ keeps the outcome for
 * IsExportAvailable.
 */
#include "explorer/pane/explorer_list.h"

#include "appcore/app_profile.h"
#include "appcore/display_helpers.h"
#include "appcore/lang_manager.h"
#include "appcore/movie_file_recognition.h"
#include "appui/message_box.h"
#include "appui/wx_text.h"
#include "controls/notice_strip.h"
#include "explorer/core/multi_export_marks.h"
#include "explorer/pane/art_images.h"
#include "explorer/pane/explorer_list_host.h"
#include "explorer/pane/explorer_tree.h"
#include "util/utf.h"

#include <algorithm>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

namespace kvx {

namespace {

constexpr unsigned kColumnTitles = 62012;     // "Name,Size,Type,Modified"
constexpr unsigned kSaveChanges = 50006;      // "You have not saved your modifications. ..."
constexpr unsigned kCorruptVideo = 307;       // "The video file \"%s\" is corrupted."
constexpr unsigned kFolderUnreadable = 62198; // "Cannot read the folder \"%s\": %s."

struct ColumnDefaults {
    const char* valueName;
    int width;
    wxListColumnFormat format;
};
// The names are the profile's value names, and also the titles when the string table gives too
// few.
constexpr ColumnDefaults kColumns[kvx::kFileListColumnCount] = {
    {"Name", 120, wxLIST_FORMAT_LEFT},
    {"Size", 50, wxLIST_FORMAT_RIGHT},
    {"Type", 100, wxLIST_FORMAT_LEFT},
    {"Modified", 80, wxLIST_FORMAT_LEFT},
};

// The order is that of the art ids given in Create, and kListImageCount is the size of one band of
// marks.
enum Image { kFolderImage, kMovieImage, kOtherImage, kListImageCount };

bool Exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// A path as a message shows it.
std::u16string Shown(const std::string& path) { return NativeUtf8ToWide(DisplayText(path)); }

} // namespace

CExplorerList::~CExplorerList()
{
    // The thread holds `this`, so it must end before the members go.
    StopHeaderReads();
    // Without columns there are no widths to read, and the stored ones stay as they are.
    if (!columnsReady_) return;
    kvx::ProfileStore& profile = kvx::AppProfile();
    profile.SetInt(kProfileSection, "Column", static_cast<int>(model_.SortColumn()));
    profile.SetInt(kProfileSection, "Order", model_.SortAscending() ? 1 : 0);
    // The Name column's own width, not what the pane's width added to it.
    profile.SetInt(kProfileSection, kColumns[0].valueName, NameWidth());
    for (int i = 1; i < kvx::kFileListColumnCount; ++i)
        profile.SetInt(kProfileSection, kColumns[i].valueName, GetColumnWidth(i));
}

bool CExplorerList::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxListCtrl::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxBORDER_NONE))
        return false;
    // Assigning, unlike setting, makes the list the owner that deletes the images.
    AssignImageList(CreateArtImageList(*this, {wxART_FOLDER, wxART_NORMAL_FILE, wxART_EXECUTABLE_FILE}),
                    wxIMAGE_LIST_SMALL);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CExplorerList::OnItemSelected, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CExplorerList::OnItemActivated, this);
    Bind(wxEVT_LIST_COL_CLICK, &CExplorerList::OnColumnClick, this);
    Bind(wxEVT_LIST_BEGIN_DRAG, &CExplorerList::OnBeginDrag, this);
    // The rows' own window gets the clicks, not the list.
    for (wxWindow* child : GetChildren()) {
        if (static_cast<void*>(child) != static_cast<void*>(m_mainWin)) continue;
        child->Bind(wxEVT_RIGHT_DOWN, &CExplorerList::OnRightDown, this);
        child->Bind(wxEVT_LEFT_DOWN, &CExplorerList::OnLeftDown, this);
    }
    // The Name column takes what the others leave of the list's width.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitNameColumn();
    });
    Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& event) {
        event.Skip();
        // The fit changes a column's width itself, so it waits until the handling of the drag is
        // over.
        CallAfter([this] { FitNameColumn(); });
    });
    return true;
}

// Gives the user's width for the Name column, apart from what the fit added. If the fit set 300
// and the column now has 200, the user dragged it, and 200 is remembered.
int CExplorerList::NameWidth()
{
    // A width the fit did not set is the user's.
    if (columnsReady_ && GetColumnWidth(0) != fittedNameWidth_) nameWidth_ = GetColumnWidth(0);
    return nameWidth_;
}

void CExplorerList::FitNameColumn()
{
    // InitColumns sets columnsReady_ before it inserts the columns, so the count is checked too: a
    // size event in between would read columns that do not exist yet.
    if (!columnsReady_ || GetColumnCount() != kvx::kFileListColumnCount) return;
    int others = 0;
    for (int i = 1; i < kvx::kFileListColumnCount; ++i) others += GetColumnWidth(i);
    // With a client width of 500 and 230 for the others, an own width of 120 grows to 270, while
    // one of 300 stays 300. NameWidth has to compare with the old fittedNameWidth_, which it does
    // because the assignment comes last.
    fittedNameWidth_ = std::max(NameWidth(), GetClientSize().x - others);
    if (GetColumnWidth(0) != fittedNameWidth_) SetColumnWidth(0, fittedNameWidth_);
}

void CExplorerList::InitColumns()
{
    if (columnsReady_) return;
    columnsReady_ = true;
    const kvx::ProfileStore& profile = kvx::AppProfile();
    const int column = profile.GetInt(kProfileSection, "Column", 0);
    const bool ascending = profile.GetInt(kProfileSection, "Order", 1) != 0;
    // A stored column out of range leaves the model's own order.
    if (column >= 0 && column < kvx::kFileListColumnCount)
        model_.SetSort(static_cast<kvx::FileListColumn>(column), ascending);

    std::u16string titles;
    LoadLangString(titles, kColumnTitles);
    // The zero escape character makes a backslash in a title plain text.
    const wxArrayString names = wxSplit(kvx::ToWx(titles), ',', '\0');
    // The default widths fit their usual texts in the desktop's font too.
    const char* const samples[kvx::kFileListColumnCount] = {"", "99999 K", "", "0000-00-00 00:00"};
    for (int i = 0; i < kvx::kFileListColumnCount; ++i) {
        const wxString title = size_t(i) < names.size() ? names[i] : wxString(kColumns[i].valueName);
        // Applies when the profile has no width yet: the larger of the scaled default and the
        // sample text plus 16 scaled pixels.
        const int fitting = std::max(FromDIP(kColumns[i].width), GetTextExtent(samples[i]).x + FromDIP(16));
        const int width = profile.GetInt(kProfileSection, kColumns[i].valueName, fitting);
        InsertColumn(i, title, kColumns[i].format, width);
        // Equal values mean that the user has not dragged the column, so NameWidth keeps the
        // stored width.
        if (i == 0) nameWidth_ = fittedNameWidth_ = width;
    }
    ShowSortIndicator(static_cast<int>(model_.SortColumn()), model_.SortAscending());
    FitNameColumn();
}

void CExplorerList::SetExtendedStyleBits(int bits)
{
    extendedStyle_ = bits & (kGridLines | kFullRowSelect);
    const bool grid = (extendedStyle_ & kGridLines) != 0;
    SetSingleStyle(wxLC_HRULES, grid);
    SetSingleStyle(wxLC_VRULES, grid);
    Refresh();
}

wxString CExplorerList::OnGetItemText(long item, long column) const
{
    // The model changes before ShowModel sets the new count, so a paint in between may ask for a
    // row that is gone.
    if (item < 0 || size_t(item) >= model_.Count() || column < 0 || column >= kvx::kFileListColumnCount) return {};
    return wxString::FromUTF8(model_.Text(size_t(item), static_cast<kvx::FileListColumn>(column)));
}

int CExplorerList::OnGetItemImage(long item) const
{
    if (item < 0 || size_t(item) >= model_.Count()) return -1;
    const kvx::FileRow& row = model_.Row(size_t(item));
    const int image = row.isFolder                                                    ? kFolderImage
                      : kvx::ClassifyMovieName(row.name) == kvx::MovieNameKind::Other ? kOtherImage
                                                                                      : kMovieImage;
    std::string path;
    if (!marks_ || !GetItemPath(item, path)) return image;
    // The mark picks the band: a partly queued folder is 0 + 1 * 3 = 3, a queued movie 1 + 1 * 3 =
    // 4, a wholly queued folder 0 + 2 * 3 = 6.
    return image + int(marks_->GetState(path)) * kListImageCount;
}

void CExplorerList::RefreshMarks()
{
    // Marks are not stored in the rows; painting asks OnGetItemImage again.
    if (GetItemCount() > 0) RefreshItems(0, GetItemCount() - 1);
}

long CExplorerList::GetSelectedRow() const { return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

std::string CExplorerList::SelectedName() const
{
    const long row = GetSelectedRow();
    return row >= 0 && size_t(row) < model_.Count() ? model_.Row(size_t(row)).name : std::string();
}

// The path is emptied first, so after false it holds nothing from an earlier call.
bool CExplorerList::GetItemPath(long row, std::string& path) const
{
    path.clear();
    if (row < 0 || size_t(row) >= model_.Count()) return false;
    path = model_.RowPath(size_t(row));
    return !path.empty();
}

void CExplorerList::Clear()
{
    // Rows still being read belong to the old folder and must not arrive in the emptied model.
    StopHeaderReads();
    model_.Clear();
    SetNoticeText({});
    ShowModel({});
}

void CExplorerList::SetNoticeText(const wxString& text)
{
    if (notice_) notice_->SetNotice(text);
}

void CExplorerList::FillFromFolder(const std::string& folder)
{
    StopHeaderReads();
    wxBusyCursor wait;
    auto listing = kvx::ListFolderForExplorer(folder);
    if (!listing) {
        // An empty list alone would look like a folder without movies.
        const std::u16string reason = GetLastErrorText();
        // The reason was fetched before these calls, which could change the last error.
        model_.Assign(folder, {});
        SetNoticeText(kvx::ToWx(FormatLangString(kFolderUnreadable, {Shown(folder), reason})));
        ShowModel({});
        return;
    }
    SetNoticeText({});
    model_.Assign(folder, std::move(listing->rows));
    ShowModel({});
    // Projectors are told by their content, so they join the list later. The folder must be
    // assigned by now, as the reads take it from the model.
    if (!listing->projectorNames.empty()) StartHeaderReads(std::move(listing->projectorNames));
}

void CExplorerList::ReloadFolder(const std::string& folder)
{
    // The selection is carried over for the same folder; a name of another folder would mean a
    // different file.
    const std::string selected = folder == model_.Folder() ? SelectedName() : std::string();
    auto listing = kvx::ListFolderForExplorer(folder);
    // When the listing fails, the old rows, the notice and any running reads stay as they are.
    if (!listing) return;
    StopHeaderReads();
    SetNoticeText({});
    model_.Assign(folder, std::move(listing->rows));
    ShowModel(selected);
    if (!listing->projectorNames.empty()) StartHeaderReads(std::move(listing->projectorNames));
}

// Brings the control in line with the model. The name is looked up among the new rows; an empty
// name, or one no longer listed, leaves nothing selected.
void CExplorerList::ShowModel(const std::string& selectedName)
{
    wxWindowUpdateLocker frozen(this);
    // Selection states belong to row numbers, which the model may have moved.
    DeselectQuietly();
    SetItemCount(long(model_.Count()));
    if (columnsReady_) ShowSortIndicator(static_cast<int>(model_.SortColumn()), model_.SortAscending());
    if (!selectedName.empty()) {
        for (size_t i = 0; i < model_.Count(); ++i)
            if (model_.Row(i).name == selectedName) SelectRowQuietly(long(i));
    }
    Refresh();
}

void CExplorerList::DeselectQuietly()
{
    const long row = GetSelectedRow();
    if (row < 0) return;
    // The list sends its selection events from within SetItemState, so the flag has to be set
    // around that call alone.
    quiet_ = true;
    SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    quiet_ = false;
}

void CExplorerList::SelectRowQuietly(long row)
{
    quiet_ = true;
    SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    EnsureVisible(row);
    quiet_ = false;
}

// Puts the highlight back on the file that is really open, after an open was cancelled or failed.
// If that file is not in this folder, no row is selected.
void CExplorerList::SelectOpenFileQuietly()
{
    const std::string current = host_ ? host_->CurrentFile() : std::string();
    DeselectQuietly();
    for (size_t i = 0; i < model_.Count(); ++i)
        if (model_.RowPath(i) == current) SelectRowQuietly(long(i));
}

void CExplorerList::ClickColumn(int column)
{
    if (column < 0 || column >= kvx::kFileListColumnCount) return;
    // Sorting moves the rows, so the selection is remembered by name and not by number.
    const std::string selected = SelectedName();
    model_.ClickColumn(static_cast<kvx::FileListColumn>(column));
    ShowModel(selected);
}

void CExplorerList::OnColumnClick(wxListEvent& event) { ClickColumn(event.GetColumn()); }

// Looks for the name as given, then without its extension, then on disk, and selects the row
// found. False means that no row fits and the selection is as it was.
bool CExplorerList::SelectFile(const std::string& name)
{
    std::optional<size_t> row = model_.Find(name);
    if (!row) {
        const size_t dot = name.rfind('.');
        // "a.b.swf" is tried as "a.b"; a name whose only dot comes first, such as ".swf", is not
        // cut to nothing.
        if (dot != std::string::npos && dot > 0) row = model_.Find(std::string_view(name).substr(0, dot));
    }
    if (!row && !model_.Folder().empty()) {
        // A file written since the folder was listed, or a projector not read yet.
        const auto entry = kvx::ReadFolderEntry(model_.Folder(), name);
        const std::string path = kvx::JoinPath(model_.Folder(), name);
        if (entry && entry->isFile && (kvx::IsSwfMovieFile(path) || kvx::IsVideoFileName(name))) {
            const std::string selected = SelectedName();
            row = model_.Insert(kvx::MakeFileRow(*entry));
            // This restores the old selection quietly and sets the new count, without which the
            // inserted row could not be selected. The order does not change, so `row` stays valid.
            ShowModel(selected);
        }
    }
    if (!row) return false;
    const long index = long(*row);
    // Not quiet on purpose: the selection event opens the file through OnItemSelected.
    SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    EnsureVisible(index);
    return true;
}

// Brings one row up to date after its file was written, created or deleted. The row goes when the
// file is gone or is no longer a movie or video.
void CExplorerList::RefreshFileRow(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (model_.Folder().empty() || slash == std::string::npos) return;
    const std::string name = path.substr(slash + 1);
    // The file must lie directly in the shown folder: "/a/x.swf" while "/b" is shown joins to
    // "/b/x.swf" and is ignored.
    if (name.empty() || kvx::JoinPath(model_.Folder(), name) != path) return;
    const std::string selected = SelectedName();
    std::optional<size_t> row;
    for (size_t i = 0; i < model_.Count() && !row; ++i)
        if (model_.Row(i).name == name) row = i;
    const auto entry = kvx::ReadFolderEntry(model_.Folder(), name);
    const bool shown = entry && entry->isFile && (kvx::IsSwfMovieFile(path) || kvx::IsVideoFileName(name));
    if (!row && !shown) return;
    // Out and in again: sorted by size or time, the row may move.
    if (row) model_.Remove(*row);
    if (shown) model_.Insert(kvx::MakeFileRow(*entry));
    ShowModel(selected);
}

// Without `report` the name alone decides and nothing is read. With it the content is probed, the
// kind is kept in videoKind_, and a bad file is told to the user.
bool CExplorerList::IsVideoFile(const std::string& path, bool report)
{
    if (!kvx::IsVideoFileName(path)) return false;
    if (!report) return true;
    const kvx::VideoFileKind kind = kvx::ProbeVideoFileType(path);
    videoKind_ = kind;
    if (kind == kvx::VideoFileKind::None) MessageBoxFormatId(wxOK, kCorruptVideo, {Shown(path)});
    else if (kind == kvx::VideoFileKind::ReadError) ShowLastErrorBox();
    return kind == kvx::VideoFileKind::Flv || kind == kvx::VideoFileKind::Mp4;
}

bool CExplorerList::IsExportAvailable(bool& padDecides) const
{
    // The resource pane is never a tab of another pane here, so the pad
    // never decides.
    padDecides = false;
    // True for movies too, since OpenSelectedPath sets None before it opens one; a playable video
    // gives false.
    return videoKind_ == kvx::VideoFileKind::None || videoKind_ == kvx::VideoFileKind::ReadError;
}

void CExplorerList::OnItemSelected(wxListEvent& event)
{
    event.Skip();
    if (quiet_) return;
    // Brings the commands' enabled state in line with the new selection before a file is opened.
    if (wxWindow* top = wxGetTopLevelParent(this)) top->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    std::string path;
    if (!GetItemPath(event.GetIndex(), path)) return;
    // Paints the selected row now and not after the open has returned.
    Update();
    OpenSelectedPath(path);
}

// Opens a movie or video through the host, asking first about unsaved replacements. Where the user
// cancels or a movie fails to open, the highlight goes back to the open file, so that list and
// host agree.
void CExplorerList::OpenSelectedPath(const std::string& path)
{
    if (!host_) return;
    // Selecting the file that is already open loses nothing, so it does not ask.
    if (host_->HasPendingReplacements() && host_->CurrentFile() != path) {
        switch (MessageBoxFormatId(wxYES_NO | wxCANCEL | wxICON_QUESTION, kSaveChanges, {})) {
        case wxID_YES: host_->SaveModifications(); break;
        case wxID_NO: host_->DiscardModifications(); break;
        // Cancel, or closing the box, keeps the open file and its changes.
        default: SelectOpenFileQuietly(); return;
        }
    }
    // A file deleted since the listing ends the handler silently.
    if (!Exists(path)) return;
    // Forgets the last video's kind, so that a movie opened after it does not count as a video.
    videoKind_ = kvx::VideoFileKind::None;
    if (kvx::IsSwfMovieFile(path)) {
        host_->CloseVideo();
        // A movie already loaded is not opened again.
        if (!host_->IsFileLoaded(path) && !host_->OpenMovie(path)) SelectOpenFileQuietly();
    } else if (path == host_->CurrentFile()) {
        // The open file is not an SWF movie, so it is taken as the video already shown and not
        // probed again. IsExportAvailable treats Flv and Mp4 alike.
        videoKind_ = kvx::VideoFileKind::Flv;
    } else if (IsVideoFile(path, true)) {
        host_->OpenVideo(path);
    }
    host_->SetOpenFileExists(true);
}

// A right-click selects its row for the context menu without opening its
// file: opening is the left click's job, and a file that fails to open would
// leave the menu acting on the movie opened before.
void CExplorerList::OnRightDown(wxMouseEvent& event)
{
    event.Skip();
    int flags = 0;
    const long row = HitTest(event.GetPosition(), flags);
    // A click below the rows, or on the selected row, leaves the selection alone.
    if (row < 0 || row == GetSelectedRow()) return;
    DeselectQuietly();
    SelectRowQuietly(row);
    // The quiet selection made OnItemSelected return before its own update, so the commands are
    // updated here.
    if (wxWindow* top = wxGetTopLevelParent(this)) top->UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

// A left click on the row a right-click selected opens its file, which the
// list does not do for a row selected already.
void CExplorerList::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    int flags = 0;
    const long row = HitTest(event.GetPosition(), flags);
    std::string path;
    if (row < 0 || row != GetSelectedRow() || !GetItemPath(row, path) || !host_ || path == host_->CurrentFile()) return;
    // The list handles this click first. The open then runs only if the same path is still
    // selected, as the click may have changed that.
    CallAfter([this, path] {
        if (SelectedPath() == path) OpenSelectedPath(path);
    });
}

// A folder row is entered, a movie played, as the Open or Play command does.
void CExplorerList::OnItemActivated(wxListEvent&) { OpenItem(); }

// Checks the names on a thread and posts the rows that turn out to be movies. No earlier thread
// may be running, since assigning to a joinable std::thread ends the program; both callers stop it
// first.
void CExplorerList::StartHeaderReads(std::vector<std::string> names)
{
    // The flag is shared, so the thread can still read it after StopHeaderReads has let go of its
    // own pointer.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    readerCancel_ = cancel;
    const unsigned generation = ++generation_;
    // The thread gets copies of the folder and the names, so that it does not touch the model.
    const std::string folder = model_.Folder();
    reader_ = std::thread([this, cancel, generation, folder, names = std::move(names)] {
        std::vector<kvx::FileRow> rows;
        for (const std::string& name : names) {
            if (*cancel) return;
            if (!kvx::IsSwfMovieFile(kvx::JoinPath(folder, name))) continue;
            // The file may have gone since the listing; it is then left out.
            if (const auto entry = kvx::ReadFolderEntry(folder, name); entry && entry->isFile)
                rows.push_back(kvx::MakeFileRow(*entry));
        }
        // The rows arrive in one event on the window's thread, the one that may change the model
        // and the control.
        if (!*cancel && !rows.empty())
            CallAfter([this, generation, rows = std::move(rows)]() mutable { AddReadRows(generation, std::move(rows)); });
    });
}

void CExplorerList::StopHeaderReads()
{
    // Joining is not enough, because rows posted earlier may still wait in the event queue. If
    // they carry 5 and this makes the number 6, AddReadRows drops them.
    ++generation_;
    if (readerCancel_) *readerCancel_ = true;
    // The thread looks at the flag between files, so this waits at most for the file in hand.
    if (reader_.joinable()) reader_.join();
    readerCancel_.reset();
}

// Lets the reads finish instead of cancelling them, then runs the waiting events, so that the rows
// are in the list on return.
void CExplorerList::WaitForHeaderReads()
{
    if (reader_.joinable()) reader_.join();
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
}

void CExplorerList::AddReadRows(unsigned generation, std::vector<kvx::FileRow> rows)
{
    if (generation != generation_) return;
    const std::string selected = SelectedName();
    for (kvx::FileRow& row : rows) {
        // SelectFile may have added it already.
        bool listed = false;
        // Names are compared exactly, as "A.exe" and "a.exe" can be two files.
        for (size_t i = 0; i < model_.Count() && !listed; ++i) listed = model_.Row(i).name == row.name;
        if (!listed) model_.Insert(std::move(row));
    }
    // New rows may have moved the selected one, so it is selected again by name, without opening
    // it.
    ShowModel(selected);
}

} // namespace kvx
