/*
 * Paints a button with its current colour and connects it to a swatch popup that other buttons
 * share. A press makes this button the popup's owner, hands it the current colour and opens it;
 * the popup's events then come back here, and those that settle a colour end in Changed, which
 * stores it and notifies. Because the popup is shared, focus and drag handling first check that
 * this button still owns it.
 */
#include "controls/flat_color_button.h"

#include "controls/advanced_colour_dialog.h"
#include "controls/bitmap_drawing.h"
#include "controls/color_button_tip.h"
#include "controls/pixel_buffer.h"
#include "controls/swatch_popup.h"

#include <wx/settings.h>

namespace kvx {

wxDEFINE_EVENT(EVT_COLOUR_BUTTON_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_COLOUR_BUTTON_POPUP, wxCommandEvent);

namespace {

// No colour (-1) opens the dialog on black, and with alpha disabled it starts fully opaque at 255.
// Both references are written only after OK, so a cancelled dialog leaves the caller's values as
// they were.
bool RunAdvancedDialog(wxWindow* parent, int32_t& colour, int& alpha, bool alphaEnabled)
{
    AdvancedColourDialog dialog(parent);
    dialog.SetAlphaEnabled(alphaEnabled);
    dialog.SetColor(colour < 0 ? 0 : colour, alphaEnabled ? alpha : 255);
    if (dialog.ShowModal() != wxID_OK) return false;
    colour = dialog.GetColor();
    alpha = dialog.GetAlpha();
    return true;
}

} // namespace

bool FlatColorButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    // Not flat: the button always shows its raised frame.
    if (!FlatButton::Create(parent, id, wxString(), pos, size, 0x00000002)) return false;
    chooser_ = [this](int32_t& colour, int& alpha, bool alphaEnabled) {
        return RunAdvancedDialog(this, colour, alpha, alphaEnabled);
    };
    // A swatch pick carries only a colour, so the button keeps its present alpha.
    Bind(EVT_COLOUR_CHANGE, [this](wxCommandEvent&) {
        Changed(SwatchPopup::Get(this).GetColor(), alpha_);
    });
    Bind(EVT_COLOUR_NONE, [this](wxCommandEvent&) {
        SwatchPopup& popup = SwatchPopup::Get(this);
        // The none choice stands; what was picked before it is dropped.
        popup.SetColor(-1, 255);
        popup.HidePopup();
        Changed(-1, 255);
    });
    // The dialog works on local copies, so the button changes, and its event goes out, only when
    // the chooser answers true.
    Bind(EVT_COLOUR_ADVANCED, [this](wxCommandEvent&) {
        SwatchPopup& popup = SwatchPopup::Get(this);
        popup.SetColor(colour_, alpha_);
        popup.HidePopup();
        int32_t colour = colour_;
        int alpha = alpha_;
        if (chooser_ && chooser_(colour, alpha, alphaEnabled_)) Changed(colour, alpha);
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // A drag from the button goes on over other windows, which may take
        // the focus where it follows the pointer.
        if (IsCaptured()) return;
        SwatchPopup& popup = SwatchPopup::Get(this);
        if (popup.GetOwner() == this && popup.IsShown()) popup.HidePopup();
    });
    return true;
}

// Alpha is clamped, so 300 is stored as 255. No event is sent from here, which lets the program
// set a colour without hearing its own change.
void FlatColorButton::SetColor(int32_t colour, int alpha)
{
    colour_ = colour;
    alpha_ = std::clamp(alpha, 0, 255);
    Refresh(false);
}

// Handlers run before this returns, so the state they may read has to be in place before the call.
void FlatColorButton::Notify(const wxEventType& type)
{
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void FlatColorButton::Changed(int32_t colour, int alpha)
{
    SetColor(colour, alpha);
    Notify(EVT_COLOUR_BUTTON_CHANGED);
}

// Leaves 3 pixels on each side: a 40 x 22 client area gives a 34 x 16 swatch. DrawContent needs
// part of that margin, since its frame lies outside the rectangle it is given.
wxSize FlatColorButton::GetContentSize() const
{
    const wxSize client = GetClientSize();
    return {client.x - 6, client.y - 6};
}

void FlatColorButton::OnPress()
{
    FlatButton::OnPress();
    const wxRect button = GetScreenRect();
    if (IsColorButtonTipDue()) {
        // The first press only explains.
        ShowColorButtonTip(button.x + button.width / 2, button.y + button.height / 2);
        return;
    }
    SwatchPopup& popup = SwatchPopup::Get(this);
    // Ownership moves before the focus does. If another colour button loses the focus here, its
    // handler finds that it no longer owns the popup and leaves it alone.
    popup.SetOwner(this);
    SetFocus();
    popup.SetColor(colour_, alpha_);
    popup.SetNoneAllowed(allowNone_);
    popup.ShowBelow(button);
    Notify(EVT_COLOUR_BUTTON_POPUP);
}

// The point arrives in client coordinates, while the popup follows the pointer across the whole
// screen.
void FlatColorButton::OnDrag(const wxPoint& point)
{
    SwatchPopup& popup = SwatchPopup::Get(this);
    if (popup.GetOwner() == this && popup.IsShown()) popup.DragTo(ClientToScreen(point));
}

void FlatColorButton::DrawContent(wxDC& dc, const wxRect& rect)
{
    PixelBuffer swatch;
    if (!swatch.Create(rect.width, rect.height)) return;
    swatch.Fill(255, 255, 255);
    // 3-pixel cells, grey where column and row have the same parity (rows
    // counted from the top).
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x)
            if ((x / 3) % 2 == (y / 3) % 2) swatch.FillRect(x, rect.height - 1 - y, 1, 1, 192, 192, 192);
    // Each cast keeps the low byte: 0x3366CC splits into 0x33, 0x66 and 0xCC. For -1 neither
    // branch below paints, so the bare checkerboard stands for no colour.
    const auto r = uint8_t(colour_ >> 16), g = uint8_t(colour_ >> 8), b = uint8_t(colour_);
    if (alpha_ != 255 && colour_ >= 0) swatch.BlendColor(r, g, b, alpha_);
    else if (colour_ >= 0) swatch.Fill(r, g, b);
    DrawPixelBuffer(dc, swatch, rect.x, rect.y, rect.width, rect.height);

    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    // The frame runs one pixel outside the swatch: for a 34 x 16 rect at (3, 3) its corners are
    // (2, 2) and (37, 19).
    const int l = rect.x - 1, t = rect.y - 1, right = rect.GetRight() + 1, bottom = rect.GetBottom() + 1;
    dc.SetPen(wxPen(shadow));
    dc.DrawLine(l, bottom, l, t);
    dc.DrawLine(l, t, right, t);
    dc.SetPen(wxPen(highlight));
    dc.DrawLine(right, t, right, bottom);
    // DrawLine leaves out its end point, so the line aims at l - 1 to include the corner pixel at
    // l.
    dc.DrawLine(right, bottom, l - 1, bottom);

    // The corner triangle that says a popup opens here.
    const int cr = rect.GetRight() + 1, cb = rect.GetBottom() + 1;
    const wxPoint corner[] = {{cr - 8, cb}, {cr, cb - 8}, {cr, cb}};
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetBrush(IsEnabled() ? *wxBLACK_BRUSH : wxBrush(shadow));
    dc.DrawPolygon(3, corner);
    dc.SetPen(wxPen(highlight));
    dc.DrawLine(cr - 8, cb - 1, cr, cb - 9);
}

} // namespace kvx
