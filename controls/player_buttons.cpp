/*
 * Paints the player buttons from pictures, or from simple shapes while no normal picture is
 * loaded. UpdateLookImages fetches the set for the button's kind and look; Draw then leaves the
 * work to VisualPngBtn or picks an ink for the state and calls the virtual DrawSign. The big
 * button adds an overlay, but OverlayShown gives -1 without a normal picture, so a drawn sign and
 * an overlay do not both appear.
 */
#include "controls/player_buttons.h"

#include <wx/dc.h>
#include <wx/settings.h>

namespace kvx {

namespace {

// A triangle pointing left or right, filling the rectangle's height.
void DrawTriangle(wxDC& dc, const wxRect& rect, bool right)
{
    const int back = right ? rect.x : rect.GetRight();
    const int tip = right ? rect.GetRight() : rect.x;
    const wxPoint points[] = {{back, rect.y}, {back, rect.GetBottom()}, {tip, rect.y + rect.height / 2}};
    dc.DrawPolygon(3, points);
}

} // namespace

void PlayerPictureButton::UpdateLookImages(int look)
{
    // Callers may call this at each paint: an unchanged look must not reload the pictures and
    // invalidate the button again.
    if (look == look_) return;
    look_ = look;
    SetImages(PlayerButtonImages(kind_, look));
    Invalidate();
}

void PlayerPictureButton::Draw(wxDC& dc)
{
    if (Picture(kNormal).IsOk() || !IsVisible()) {
        VisualPngBtn::Draw(dc);
        return;
    }
    const bool disabled = GetState() == kDisabled;
    const wxColour ink = disabled ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)
                         : GetState() == kNormal ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)
                                                 : wxColour(49, 106, 197);
    dc.SetPen(wxPen(ink));
    dc.SetBrush(wxBrush(ink));
    wxRect rect = GetRect();
    // A quarter of the width comes off each side: 40 x 40 leaves 20 x 20.
    rect.Deflate(rect.width / 4);
    if (GetState() == kPressed) rect.Offset(1, 1);
    DrawSign(dc, rect);
}

void PlayerPictureButton::DrawSign(wxDC& dc, const wxRect& rect)
{
    // Ten frames on (the back button) or back (the previous button): two
    // triangles pointing that way.
    const bool forward = kind_ == PlayerButton::kBack;
    // The extra pixel makes the triangles share a column: width 20 gives columns 0 to 10 and 10 to
    // 19.
    const int half = rect.width / 2;
    DrawTriangle(dc, wxRect(rect.x, rect.y, half + 1, rect.height), forward);
    DrawTriangle(dc, wxRect(rect.x + half, rect.y, rect.width - half, rect.height), forward);
}

void PlayerBigButton::DrawSign(wxDC& dc, const wxRect& rect)
{
    dc.DrawCircle(rect.x + rect.width / 2, rect.y + rect.height / 2, rect.width * 3 / 4 + 1);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    wxRect sign = rect;
    sign.Deflate(2);
    // Both bars keep one pixel from the sign's edges: width 16 gives columns 1 to 5 and 10 to 14.
    if (playing_) {
        dc.DrawRectangle(sign.x + 1, sign.y, sign.width / 3, sign.height);
        dc.DrawRectangle(sign.GetRight() - sign.width / 3, sign.y, sign.width / 3, sign.height);
    } else {
        sign.Offset(1, 0);
        DrawTriangle(dc, sign, true);
    }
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
    // These indexes follow the order of PlayerOverlayImages; disabled wins over playing.
    return GetState() == kDisabled ? 1 : playing_ ? 2 : 0;
}

void PlayerBigButton::Draw(wxDC& dc)
{
    PlayerPictureButton::Draw(dc);
    const int shown = OverlayShown();
    if (!IsVisible() || shown < 0 || !overlays_[size_t(shown)].IsOk()) return;
    const wxBitmap& base = Picture(kNormal);
    const wxBitmap& sign = overlays_[size_t(shown)];
    const wxPoint corner = GetRect().GetTopLeft();
    // Centred on the normal picture in every state, so the sign stays put: a base 50 wide and a
    // sign 20 wide give an offset of 15.
    dc.DrawBitmap(sign, corner.x + (base.GetWidth() - sign.GetWidth()) / 2,
                  corner.y + (base.GetHeight() - sign.GetHeight()) / 2, true);
}

} // namespace kvx
