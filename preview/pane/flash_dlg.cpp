/*
 * Hosts two child windows in one form, the movie player and the video player, with one of them
 * visible at a time. A resize gives both the whole client area, so the hidden one already fits
 * when ShowVideo swaps them. Requests from the video player arrive as text in OnFlashCall.
 */
#include "preview/pane/flash_dlg.h"

#include "preview/core/video_calls.h"
#include "preview/pane/player_view.h"
#include "preview/pane/video_panel.h"

#include <strings.h>

namespace kvx {

bool CFlashDlg::Create(wxWindow* parent)
{
    if (!wxPanel::Create(parent, kFormId, wxDefaultPosition, wxSize(0, 0))) return false;
    control_ = new CPlayerView;
    if (!control_->Create(this)) return false;
    video_ = new CVideoPanel;
    if (!video_->Create(this)) return false;
    video_->Hide();
    video_->SetFlashCall([this](const std::string& request) { OnFlashCall(request); });
    Bind(wxEVT_SIZE, &CFlashDlg::OnSize, this);
    return true;
}

void CFlashDlg::ShowVideo(bool video)
{
    if (video == showsVideo_) return;
    showsVideo_ = video;
    if (!video) video_->CallFunction(kvx::VideoCall("closeVideo"));
    video_->Show(video);
    control_->Show(!video);
    // OnSize leaves both children alone in edit mode, so the video player's size may be stale
    // here.
    video_->SetSize(GetClientSize());
}

void CFlashDlg::OnFlashCall(const std::string& request)
{
    kvx::XML_FUNC::CXmlFuncDesc call;
    call.SetRequest(request);
    // Case is ignored; other names do nothing.
    if (strcasecmp(call.GetName().c_str(), "videoStart") == 0 && onVideoStart_) onVideoStart_();
}

void CFlashDlg::OnSize(wxSizeEvent&)
{
    if (editMode_ || !control_) return;
    const wxSize size = GetClientSize();
    video_->SetSize(0, 0, size.x, size.y);
    control_->SetSize(0, 0, size.x, size.y);
    control_->Host().SetWindowSize(size.x, size.y);
    if (zoomAfterSize_) zoomAfterSize_();
    else control_->Host().SetScaleMode();
    control_->Refresh(false);
}

} // namespace kvx
