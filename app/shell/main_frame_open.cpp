// The main window's ways of opening a path besides the explorer itself: the
// quick-open box, the favourite folders and recent files, the hand-over
// from other programs and the pending open of a file just written.
#include "app/shell/main_frame.h"

#include "appcore/history_records.h"
#include "appcore/movie_file_recognition.h"
#include "appcore/recent_files_menu.h"
#include "app/shell/open_path.h"
#include "app/shell/quick_open_box.h"
#include "appui/message_beep.h"
#include "appui/message_box.h"
#include "appui/pump_messages.h"
#include "appui/wx_text.h"
#include "appcore/video_file.h"
#include "explorer/pane/explorer_commands.h"

#include <sys/stat.h>

namespace kvx {

namespace {

constexpr unsigned kNotAMovie = 316;  // "\"%s\" is not a valid file. Please select a swf, flv, or f4v file."

enum class PathKind { Missing, Folder, File };

PathKind KindOf(const wxString& path)
{
    struct stat st {};
    if (path.empty() || stat(path.utf8_string().c_str(), &st) != 0) return PathKind::Missing;
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::File;
}

// A movie or a video by its header; else message 316.
bool CheckOpenableFile(const wxString& path)
{
    const std::string file = path.utf8_string();
    if (kvx::IsSwfMovieFile(file) || kvx::ProbeVideoFileType(file) != kvx::VideoFileKind::None) return true;
    MessageBoxFormatId(wxOK | wxICON_ERROR, kNotAMovie, {kvx::FromWx(path)});
    return false;
}

} // namespace

// What the quick-open box asks for; the timer of the pending open and the
// requests handed over that wait for the main loop.
void CMainFrame::CreateQuickOpenBar()
{
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnGoToPath(); }, kGoToPathId);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnQuickOpenSelChange(); }, kQuickOpenListId);
    handoverRetry_.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RetryHandovers(); }, handoverRetry_.GetId());
    pendingOpen_.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnPendingOpenTimer(); }, pendingOpen_.GetId());
}

void CMainFrame::OnGoToPath()
{
    if (!quickOpen_) return;
    const wxString text = quickOpen_->GetText().Strip(wxString::both);
    if (text.empty()) {
        MessageBeep();
        return;
    }
    const PathKind kind = KindOf(text);
    switch (kind) {
    case PathKind::Missing:
        CheckPathExists(text);
        ShowOpenFileInQuickOpen();
        return;
    case PathKind::Folder: SelectFolderInExplorer(text); break;
    case PathKind::File:
        // The movie shown already is neither opened again nor recorded.
        if (text == CurrentFile()) return;
        if (!OpenQuickOpenFile(text)) {
            ShowOpenFileInQuickOpen();
            return;
        }
        break;
    }
    HISTORY_RECORD::CHistoryRecord& history = GetQuickOpenHistory();
    const bool wasFull = history.IsFull();
    history.AddRecord(text.utf8_string());
    // A file that opened is a recent file, by its full path; a folder never is.
    if (kind == PathKind::File) GetRecentFilesRecord().AddRecord(CurrentFile().utf8_string());
    if (wasFull) quickOpen_->RemoveFirstItem();
    quickOpen_->InsertAndSelect(text);
}

bool CMainFrame::OpenQuickOpenFile(const wxString& path)
{
    const wxString before = CurrentFile();
    // A file that fails to open leaves the file open before it current.
    return CheckOpenableFile(path) && OpenPathInExplorer(path) && CurrentFile() != before;
}

// After a path that did not open the box shows what is open, not the path.
void CMainFrame::ShowOpenFileInQuickOpen()
{
    quickOpen_->ShowText(CurrentFile());
    quickOpen_->lastPicked = CurrentFile();
}

void CMainFrame::OnQuickOpenSelChange()
{
    if (!quickOpen_) return;
    const wxString text = quickOpen_->GetCurrentItemText().Strip(wxString::both);
    if (text == quickOpen_->lastPicked) return;
    quickOpen_->lastPicked = text;
    if (text == CurrentFile()) return;
    if (text.empty()) {
        MessageBeep();
        return;
    }
    switch (KindOf(text)) {
    case PathKind::Folder: SelectFolderInExplorer(text); break;
    case PathKind::File:
        if (!OpenQuickOpenFile(text)) ShowOpenFileInQuickOpen();
        break;
    case PathKind::Missing:
        CheckPathExists(text);
        quickOpen_->RemoveItem(text);
        GetQuickOpenHistory().RemoveRecord(text.utf8_string());
        ShowOpenFileInQuickOpen();
        break;
    }
}

void CMainFrame::OnHistoryCommand(wxCommandEvent& event)
{
    using namespace explorer_command;
    const int id = event.GetId();
    if (id > kFavoriteLast && id < kRecentFirst) return;
    const bool favorite = id <= kFavoriteLast;
    // Counted from the oldest entry shown; past the end nothing happens.
    const std::vector<std::string>& records =
        favorite ? GetFavoriteRecord().GetRecords() : GetRecentFilesRecord().GetRecords();
    const size_t index = favorite ? size_t(id - kFavoriteFirst)
                                  : size_t(id - kRecentFirst) + kvx::FirstRecentShown(records.size());
    if (index < records.size()) OpenHistoryPath(wxString::FromUTF8(records[index]));
}

void CMainFrame::OpenHistoryPath(const wxString& path)
{
    if (KindOf(path) == PathKind::Folder) {
        SelectFolderInExplorer(path);
        return;
    }
    if (CheckPathExists(path)) OpenPathInExplorer(path);
}

void CMainFrame::OnHandover(const kvx::HandoverRequest& request)
{
    if (closing_) return;
    if (IsUserInterfaceBusy()) {
        waitingHandovers_.push_back(request);
        if (!handoverRetry_.IsRunning()) handoverRetry_.StartOnce(kHandoverRetryMs);
        return;
    }
    const wxString path = wxString::FromUTF8(request.path);
    switch (request.kind) {
    case kvx::HandoverKind::Raise:
        if (IsIconized()) Iconize(false);
        Show();
        Raise();
        break;
    case kvx::HandoverKind::SetPath: SelectFolderInExplorer(path); break;
    case kvx::HandoverKind::OpenFile: OpenPathInExplorer(path); break;
    }
}

void CMainFrame::RetryHandovers()
{
    std::vector<kvx::HandoverRequest> requests;
    requests.swap(waitingHandovers_);
    // Those that must wait again are queued again, in their order.
    for (const kvx::HandoverRequest& request : requests) OnHandover(request);
}

void CMainFrame::SetPendingOpenPath(const wxString& path)
{
    pendingOpenPath_ = path;
    pendingOpenAttempts_ = 0;
    if (path.empty()) pendingOpen_.Stop();
    else pendingOpen_.Start(1000);
}

void CMainFrame::OnPendingOpenTimer()
{
    if (pendingOpenPath_.empty() || closing_) {
        pendingOpen_.Stop();
        return;
    }
    // Not while a dialog waits for an answer or long work runs.
    if (IsUserInterfaceBusy()) return;
    ++pendingOpenAttempts_;
    if (OpenPathInExplorer(pendingOpenPath_) || pendingOpenAttempts_ >= kPendingOpenAttempts) {
        pendingOpen_.Stop();
        pendingOpenPath_.clear();
    }
}

} // namespace kvx
