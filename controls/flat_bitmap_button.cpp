/*
 * Draws a flat button with an icon above its caption and turns mouse events into a click.
 * OnMouse() feeds the hot and pressed flags through SetLook(), which repaints on a change, and
 * OnPaint() derives face, edge and offset from them. Measuring and painting share CaptionFont()
 * and CaptionExtent(), so the size asked for matches what is drawn.
 */
#include "controls/flat_bitmap_button.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

namespace kvx {

namespace {

constexpr int kPadding = 4;

} // namespace

bool CFlatBitmapButton::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxBitmap& icon,
                               const wxPoint& pos, const wxSize& size)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    SetLabel(caption);
    icon_ = icon;
    // Made once here, so painting a disabled button needs no image conversion.
    if (icon.IsOk()) disabledIcon_ = wxBitmap(icon.ConvertToImage().ConvertToDisabled());
    Bind(wxEVT_PAINT, &CFlatBitmapButton::OnPaint, this);
    // The second press of a quick pair arrives as a double click instead of a left-down; without
    // it fast clicking would lose presses.
    for (const auto type : {wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK})
        Bind(type, &CFlatBitmapButton::OnMouse, this);
    // wxWidgets expects a window that captures the mouse to handle the loss of it. The press is
    // dropped without a click.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { SetLook(false, false); });
    return true;
}

wxSize CFlatBitmapButton::DoGetBestSize() const
{
    const wxSize text = CaptionExtent();
    // Padding above, between and below: a 32 by 32 icon with a 50 by 13 caption asks for 58 by 57.
    return wxSize(std::max(icon_.GetWidth(), text.x) + 2 * kPadding, icon_.GetHeight() + text.y + 3 * kPadding);
}

wxFont CFlatBitmapButton::CaptionFont() const { return GetFont().Smaller(); }

wxSize CFlatBitmapButton::CaptionExtent() const
{
    wxClientDC dc(const_cast<CFlatBitmapButton*>(this));
    dc.SetFont(CaptionFont());
    return dc.GetTextExtent(wxControl::RemoveMnemonics(GetLabel()));
}

void CFlatBitmapButton::SetLook(bool hot, bool pressed)
{
    if (hot == hot_ && pressed == pressed_) return;
    hot_ = hot;
    pressed_ = pressed;
    Refresh();
}

void CFlatBitmapButton::OnMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    const bool inside = GetClientRect().Contains(event.GetPosition());
    // Leaving has already cleared pressed_, so coming back with the button still held shows the
    // hot look, and releasing then does not click.
    if (type == wxEVT_ENTER_WINDOW) SetLook(true, pressed_ && HasCapture());
    else if (type == wxEVT_LEAVE_WINDOW) SetLook(false, false);
    else if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        if (!HasCapture()) CaptureMouse();
        SetLook(true, true);
    } else if (type == wxEVT_LEFT_UP) {
        // Read before SetLook() clears pressed_. The capture is also released before the event
        // goes out, so a handler that opens a window does not run with the mouse held.
        const bool click = pressed_ && inside;
        if (HasCapture()) ReleaseMouse();
        SetLook(inside, false);
        if (click && IsEnabled()) {
            wxCommandEvent clicked(wxEVT_BUTTON, GetId());
            clicked.SetEventObject(this);
            ProcessWindowEvent(clicked);
        }
    }
}

void CFlatBitmapButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxRect client = GetClientRect();
    wxColour face = GetParent()->GetBackgroundColour();
    wxColour edge = face;
    if (IsEnabled() && (hot_ || pressed_)) {
        const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        // 100 would leave the colour unchanged: 85 darkens it while pressed, 108 lightens it under
        // the mouse.
        face = face.ChangeLightness(pressed_ ? 85 : 108);
        edge = highlight;
    }
    dc.SetBrush(wxBrush(face));
    dc.SetPen(wxPen(edge));
    dc.DrawRectangle(client);

    // The icon above the caption, both centred.
    const wxPoint shift = pressed_ ? wxPoint(1, 1) : wxPoint();
    const wxBitmap& icon = IsEnabled() ? icon_ : disabledIcon_;
    const wxSize text = CaptionExtent();
    // Without an icon the caption alone is centred.
    const int iconHeight = icon.IsOk() ? icon.GetHeight() + kPadding / 2 : 0;
    const int top = client.y + (client.height - iconHeight - text.y) / 2 + shift.y;
    if (icon.IsOk()) dc.DrawBitmap(icon, client.x + (client.width - icon.GetWidth()) / 2 + shift.x, top, true);
    dc.SetFont(CaptionFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT));
    wxString caption;
    // Strips the '&' and gives the index of the letter to underline: "&Open" gives "Open" and 0.
    const int accel = wxControl::FindAccelIndex(GetLabel(), &caption);
    dc.DrawLabel(caption, wxNullBitmap, wxRect(client.x + shift.x, top + iconHeight, client.width, text.y),
                 wxALIGN_CENTER_HORIZONTAL, accel);
}

} // namespace kvx
