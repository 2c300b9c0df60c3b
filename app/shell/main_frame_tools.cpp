// Help Topics, the player's snapshots (to the clipboard or a file) and the
// MP3 encoder's about box.
#include "app/shell/main_frame.h"

#include "app/shell/about_lame_dialog.h"
#include "app/shell/frame_commands.h"
#include "appui/message_box.h"
#include "appui/online_help.h"
#include "preview/pane/child_view.h"
#include "preview/pane/player_view.h"

#include <wx/clipbrd.h>
#include <wx/filedlg.h>

namespace fc = frame_command;

namespace {

constexpr char kHelpTopicsPage[] = "index.htm";

} // namespace

void CMainFrame::BindToolCommands()
{
    Bind(wxEVT_MENU, [](wxCommandEvent&) { kvx::OpenOnlineHelp(kHelpTopicsPage); }, fc::IdOf(fc::kHelpTopics));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowAboutLame(this); }, fc::IdOf(fc::kAboutLame));
    // One pass for each snapshot command; the handler captures toFile by value because the loop
    // variable is gone by the time the command fires.
    for (const bool toFile : {true, false}) {
        const int id = fc::IdOf(toFile ? fc::kSnapshotToFile : fc::kSnapshotToClipboard);
        Bind(wxEVT_MENU, [this, toFile](wxCommandEvent&) { SaveSnapshot(toFile); }, id);
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
            event.Enable(childView_ && childView_->GetMode() == CChildView::Mode::Player);
        }, id);
    }
}

void CMainFrame::SaveSnapshot(bool toFile)
{
    // The enabled state is refreshed only at UI updates, so the mode is tested again when the
    // command arrives, and the player is tested before it is used.
    if (!childView_ || childView_->GetMode() != CChildView::Mode::Player || !childView_->Player()) return;
    // Taken before the file dialog opens, so the saved picture is the one shown when the command
    // was given.
    const wxBitmap picture = childView_->Player()->Snapshot();
    if (!picture.IsOk()) return;
    if (!toFile) {
        if (wxTheClipboard->Open()) {
            // The clipboard takes ownership of the data object, so it is not deleted here.
            wxTheClipboard->SetData(new wxBitmapDataObject(picture));
            wxTheClipboard->Close();
        }
        return;
    }
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, "snapshot.png",
                        "PNG (*.png)|*.png|Bitmap (*.bmp)|*.bmp", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    // Filter indexes count from 0, so 1 is the Bitmap entry; the chosen filter sets the format,
    // not the extension in the name.
    const wxBitmapType type = dialog.GetFilterIndex() == 1 ? wxBITMAP_TYPE_BMP : wxBITMAP_TYPE_PNG;
    if (!picture.ConvertToImage().SaveFile(dialog.GetPath(), type)) ShowLastErrorBox();
}
