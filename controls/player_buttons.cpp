#include "controls/player_buttons.h"

#include <wx/dc.h>

void PlayerPictureButton::UpdateLookImages(int look)
{
    if (look == look_) return;
    look_ = look;
    SetImages(PlayerButtonImages(kind_, look));
    Invalidate();
}

void PlayerBigButton::UpdateLookImages(int look)
{
    PlayerPictureButton::UpdateLookImages(look);
    // The signs are the same in every look: loaded once.
    if (overlays_[0].IsOk()) return;
    const auto names = PlayerOverlayImages();
    for (size_t i = 0; i < names.size(); ++i) overlays_[i] = LoadPicture(names[i]);
}

void PlayerBigButton::SetPlaying(bool playing)
{
    if (playing == playing_) return;
    playing_ = playing;
    Invalidate();
}

int PlayerBigButton::OverlayShown() const
{
    if (!Picture(kNormal).IsOk() || !overlays_[0].IsOk()) return -1;
    return GetState() == kDisabled ? 1 : playing_ ? 2 : 0;
}

void PlayerBigButton::Draw(wxDC& dc)
{
    VisualPngBtn::Draw(dc);
    const int shown = OverlayShown();
    if (!IsVisible() || shown < 0 || !overlays_[size_t(shown)].IsOk()) return;
    const wxBitmap& base = Picture(kNormal);
    const wxBitmap& sign = overlays_[size_t(shown)];
    const wxPoint corner = GetRect().GetTopLeft();
    dc.DrawBitmap(sign, corner.x + (base.GetWidth() - sign.GetWidth()) / 2,
                  corner.y + (base.GetHeight() - sign.GetHeight()) / 2, true);
}
