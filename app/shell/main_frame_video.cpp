// The main window's part in video playback and snapshots: the video's facts
// once the player knows them, and the preview's picture saved as a BMP file
// or put on the clipboard.
#include "app/shell/main_frame.h"

#include "app/shell/frame_commands.h"
#include "app/shell/progress_status_bar.h"
#include "appcore/movie_status_texts.h"
#include "appui/file_dialog_ex.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "browser/pane/info_sheet.h"
#include "preview/pane/child_view.h"
#include "preview/pane/flash_dlg.h"
#include "preview/pane/video_info.h"
#include "preview/pane/video_panel.h"

#include "appui/message_box.h"
#include "util/file_io.h"

#include <vector>
#include <wx/clipbrd.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/utils.h>

namespace kvx {

namespace {

namespace fc = frame_command;

// The same status bar element in which CMainFrameTreeHost shows the frame rate, so the video's
// size replaces that text until the tree host writes it again.
constexpr int kVideoSizeElement = 2;
constexpr unsigned kCopied = 62206;     // "The snapshot has been copied to the clipboard."
constexpr unsigned kNotCopied = 62207;  // "The snapshot could not be copied to the clipboard."
constexpr char kSnapshotFilter[] = "Bmp Files (*.bmp)|*.bmp|";

} // namespace

// Puts a set of questions to the video player through its CallFunction, then shows the answers on
// the sheet's movie page and the size in the status bar. The sheet and the bar are optional, but
// the video player must already exist.
void CMainFrame::ShowVideoPlayerFacts()
{
    if (!childView_ || closing_) return;
    CVideoPanel* video = childView_->FlashHost()->GetVideoPlayer();
    const VideoPlayerReplies replies =
        AskVideoPlayerReplies([video](const std::string& request) { return video->CallFunction(request); });
    if (infoSheet_) infoSheet_->GetMoviePage()->ShowFlvProperties(replies);
    // The size reply lists width, then height, and may be short: with only "320" in it, width is
    // "320" and height stays empty.
    const std::string width = replies.size.size() > 0 ? replies.size[0] : std::string();
    const std::string height = replies.size.size() > 1 ? replies.size[1] : std::string();
    if (CProgressStatusBar* bar = GetStatusBar())
        bar->SetPaneText(kVideoSizeElement, kvx::ToWx(kvx::VideoSizeStatusText(width, height)), true);
}

void CMainFrame::BindSnapshotCommands()
{
    // An empty path stands for Cancel, and SavePreviewSnapshot then writes nothing.
    snapshotPathChooser_ = [this] {
        CFileDialogEx dialog(false, "bmp", "new file", wxFD_SAVE | wxFD_OVERWRITE_PROMPT, kSnapshotFilter, this);
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    };
    for (const bool toFile : {true, false}) {
        const int id = fc::IdOf(toFile ? fc::kSnapshotToFile : fc::kSnapshotToClipboard);
        Bind(wxEVT_MENU, [this, toFile](wxCommandEvent&) { SavePreviewSnapshot(toFile); }, id);
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
            event.Enable(childView_ && childView_->IsPreviewInPlayerMode());
        }, id);
    }
}

void CMainFrame::SavePreviewSnapshot(bool toFile)
{
    if (!childView_ || !childView_->IsPreviewInPlayerMode()) return;
    wxBusyCursor wait;
    const wxBitmap picture = childView_->PlayerSnapshot();
    if (!toFile) {
        // GTK's clipboard carries bitmaps as PNG.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        // Opens the clipboard and closes it again when this block is left, on every path; it tests
        // false when the clipboard could not be opened, and copied then stays false.
        wxClipboardLocker locked;
        bool copied = false;
        if (!!locked) {
            wxTheClipboard->Clear();
            // The clipboard owns the data object from here on.
            copied = wxTheClipboard->SetData(new wxBitmapDataObject(picture));
            // Asks for the picture to stay available after the program has ended.
            wxTheClipboard->Flush();
        }
        if (CProgressStatusBar* bar = GetStatusBar()) bar->SetMessageText(LoadLangText(copied ? kCopied : kNotCopied));
        return;
    }
    const wxString path = snapshotPathChooser_ ? snapshotPathChooser_() : wxString();
    if (path.empty()) return;
    // The BMP is built in memory first, so a picture that fails to encode never touches the chosen
    // file. Both failures, encoding and writing, end in the same message.
    wxMemoryOutputStream bmp;
    const bool made = picture.ConvertToImage().SaveFile(bmp, wxBITMAP_TYPE_BMP);
    std::vector<char> bytes(size_t(bmp.GetLength()));
    bmp.CopyTo(bytes.data(), bytes.size());
    if (!made || !WriteBufferToFile(path.utf8_string(), bytes.data(), bytes.size(), false))
        MessageBoxFormat(wxOK | wxICON_ERROR, u"Cannot write \"%s\".", {kvx::FromWx(path)});
}

} // namespace kvx
