/*
 * Carries the explorer list's questions and requests to the main window and its panes. Panes are
 * fetched from the frame at the time of the call, so an absent one leads to a fallback answer or
 * no action. Apart from the frame reference, only resumePlay_ lasts between calls, linking a pause
 * of the preview to the later resume.
 */
#include "app/shell/main_frame_explorer_host.h"

#include "app/shell/main_frame.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/resource_bar.h"
#include "preview/core/movie_player.h"
#include "preview/pane/child_view.h"
#include "preview/pane/player_view.h"

namespace kvx {

namespace {

const kvx::CResourceTree* TreeOf(const CMainFrame& frame)
{
    const CResourceBar* pane = frame.GetResourcePane();
    return pane ? pane->GetResourceTree() : nullptr;
}

} // namespace

// Without a resource tree the frame's own record of the file is used, converted to UTF-8 like the
// tree's paths.
std::string CMainFrameExplorerHost::CurrentFile() const
{
    const kvx::CResourceTree* tree = TreeOf(frame_);
    return tree ? tree->GetCurrentPath() : frame_.CurrentFile().utf8_string();
}

bool CMainFrameExplorerHost::IsFileLoaded(const std::string& path) const
{
    const kvx::CResourceTree* tree = TreeOf(frame_);
    return tree && tree->IsFileLoaded(path);
}

// Resuming starts the player only if the pause found it playing, so a movie the user had stopped
// stays stopped. Calls should come in pairs, as a second pause overwrites what the first recorded.
void CMainFrameExplorerHost::PausePreview(bool paused)
{
    CChildView* view = frame_.GetChildView();
    CPlayerView* playerView = view ? view->Player() : nullptr;
    if (!playerView) return;
    kvx::MoviePlayer& player = playerView->Control();
    if (paused) {
        resumePlay_ = player.IsPlaying();
        if (resumePlay_) player.Stop();
    } else if (resumePlay_) {
        resumePlay_ = false;
        player.Play();
    }
}

void CMainFrameExplorerHost::RenameCurrentFile(const std::string& newPath)
{
    CResourceBar* pane = frame_.GetResourcePane();
    if (kvx::CResourceTree* tree = pane ? pane->GetResourceTree() : nullptr) tree->OnFileNameChanged(newPath);
}

bool CMainFrameExplorerHost::IsMovieInformationShown() const
{
    const CDlgInfoSheet* sheet = frame_.GetInfoSheet();
    return sheet && frame_.IsPaneShown(CMainFrame::kInformationId) && sheet->GetSelection() == CDlgInfoSheet::kMovieInfo;
}

// Shows the Movie Info page, or hides the pane when it shows that page already.
void CMainFrameExplorerHost::ToggleMovieInformation()
{
    // A pane showing another page stays open and only changes page; TogglePane is called just when
    // visibility must change.
    CDlgInfoSheet* sheet = frame_.GetInfoSheet();
    if (!sheet) return;
    const bool shown = frame_.IsPaneShown(CMainFrame::kInformationId);
    if (shown && sheet->GetSelection() == CDlgInfoSheet::kMovieInfo) {
        frame_.TogglePane(CMainFrame::kInformationId);
        return;
    }
    sheet->SetActivePage(CDlgInfoSheet::kMovieInfo);
    if (!shown) frame_.TogglePane(CMainFrame::kInformationId);
}

bool CMainFrameExplorerHost::OpenMovie(const std::string& path) { return frame_.OpenMovieFile(path, false); }

void CMainFrameExplorerHost::OpenVideo(const std::string& path) { frame_.OpenMovieFile(path, true); }

void CMainFrameExplorerHost::CloseVideo()
{
    if (CChildView* preview = frame_.GetChildView()) preview->CloseVideo();
}

void CMainFrameExplorerHost::SetOpenFileExists(bool exists) { frame_.SetOpenFileExists(exists); }

} // namespace kvx
