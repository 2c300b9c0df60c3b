#include "preview/pane/flash_dlg.h"

#include "preview/pane/player_view.h"

bool CFlashDlg::Create(wxWindow* parent)
{
    if (!wxPanel::Create(parent, kFormId, wxDefaultPosition, wxSize(0, 0))) return false;
    control_ = new CPlayerView;
    if (!control_->Create(this)) return false;
    Bind(wxEVT_SIZE, &CFlashDlg::OnSize, this);
    return true;
}

void CFlashDlg::OnSize(wxSizeEvent&)
{
    if (editMode_ || !control_) return;
    const wxSize size = GetClientSize();
    control_->SetSize(0, 0, size.x, size.y);
    control_->Host().SetWindowSize(size.x, size.y);
    if (zoomAfterSize_) zoomAfterSize_();
    else control_->Host().SetScaleMode();
    control_->Refresh(false);
}
