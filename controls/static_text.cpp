/*
 * Draws text labels, links and picture buttons as windows of their own. StaticText keeps face,
 * size and style bits and builds a font from them for both measuring and painting; changes to
 * these go through Changed, which can resize the window to its text. StaticLink builds on it,
 * using hover_ to pick the colour and to accept a click. PassiveBitmapButton stands apart and
 * repaints as its pressed state changes.
 */
#include "controls/static_text.h"

#include "controls/bitmap_drawing.h"

#include <wx/dcbuffer.h>
#include <wx/hyperlink.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace kvx {

namespace {

wxColour LabelSys(wxSystemColour index) { return wxSystemSettings::GetColour(index); }

} // namespace

bool StaticText::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                        const wxSize& size, long style, uint32_t textStyle)
{
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE)) return false;
    textStyle_ = textStyle;
    text_ = LabelSys(wxSYS_COLOUR_WINDOWTEXT);
    // The parent's font to start with.
    const wxFont font = parent->GetFont().IsOk() ? parent->GetFont() : *wxNORMAL_FONT;
    face_ = font.GetFaceName();
    points_ = font.GetPointSize();
    // Adds to the styles passed in: a bold parent makes the text bold even if the caller did not
    // ask for it.
    if (font.GetWeight() >= wxFONTWEIGHT_BOLD) textStyle_ |= kBold;
    if (font.GetStyle() == wxFONTSTYLE_ITALIC) textStyle_ |= kItalic;
    if (font.GetUnderlined()) textStyle_ |= kUnderline;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &StaticText::OnPaint, this);
    wxControl::SetLabel(label);
    Changed();
    return true;
}

wxFont StaticText::TextFont() const
{
    // A size of zero or less falls back to the normal font's size.
    wxFont font(wxFontInfo(points_ > 0 ? points_ : wxNORMAL_FONT->GetPointSize())
                    .FaceName(face_)
                    .Bold((textStyle_ & kBold) != 0)
                    .Italic((textStyle_ & kItalic) != 0)
                    .Underlined((textStyle_ & kUnderline) != 0));
    return font.IsOk() ? font : *wxNORMAL_FONT;
}

void StaticText::Changed()
{
    // With kSizeToText the window takes the size of its text; otherwise a change only repaints it.
    // Colour changes skip this, since they cannot alter the size.
    if (textStyle_ & kSizeToText) {
        const wxSize best = DoGetBestSize();
        if (best != GetSize()) SetSize(best);
        InvalidateBestSize();
    }
    Refresh(false);
}

wxSize StaticText::DoGetBestSize() const
{
    wxClientDC dc(const_cast<StaticText*>(this));
    dc.SetFont(TextFont());
    // Mnemonic marks are stripped as in OnPaint, so "&Open" is measured as "Open".
    const wxSize text = dc.GetMultiLineTextExtent(wxControl::RemoveMnemonics(GetLabel()));
    // One pixel of margin on each side, matching the rectangle OnPaint draws into: a text of 40 by
    // 13 asks for 42 by 15.
    return {text.x + 2, text.y + 2};
}

void StaticText::SetTextColour(const wxColour& colour)
{
    text_ = colour;
    Refresh(false);
}

void StaticText::SetBkColour(const wxColour& colour)
{
    background_ = colour;
    Refresh(false);
}

void StaticText::SetFontSize(int points)
{
    points_ = points;
    Changed();
}

bool StaticText::SetFaceName(const wxString& face)
{
    // A name of 31 characters is the longest taken; a longer one leaves the face as it was.
    if (face.length() >= 32) return false;
    face_ = face;
    Changed();
    return true;
}

void StaticText::ModifyTextStyle(uint32_t remove, uint32_t add)
{
    // Removal comes first, so a bit named in both ends up set.
    textStyle_ = (textStyle_ & ~remove) | add;
    if ((remove | add) & (kBold | kItalic | kUnderline | kSizeToText)) Changed();
}

void StaticText::SetLabel(const wxString& label)
{
    wxControl::SetLabel(label);
    Changed();
}

bool StaticText::Enable(bool enable)
{
    const bool changed = wxControl::Enable(enable);
    Refresh(false);
    return changed;
}

void StaticText::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    // The paint DC is created before this check because wxWidgets wants one in a paint handler
    // even when nothing is drawn.
    if (size.x <= 0 || size.y <= 0) return;
    // Own colour first, then the parent's, then the system's button face.
    const wxColour back = background_.IsOk() ? background_ : GetParent()->GetBackgroundColour();
    dc.SetBackground(wxBrush(back.IsOk() ? back : LabelSys(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetFont(TextFont());
    dc.SetTextForeground(IsEnabled() ? text_ : LabelSys(wxSYS_COLOUR_GRAYTEXT));
    const long style = GetWindowStyle();
    const int horizontal = (style & wxALIGN_CENTER_HORIZONTAL) ? wxALIGN_CENTER_HORIZONTAL
                           : (style & wxALIGN_RIGHT)           ? wxALIGN_RIGHT
                                                               : wxALIGN_LEFT;
    wxString text = wxControl::RemoveMnemonics(GetLabel());
    if (style & wxST_ELLIPSIZE_END) text = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, size.x);
    dc.DrawLabel(text, wxRect(wxPoint(1, 1), size - wxSize(2, 2)), horizontal | wxALIGN_CENTER_VERTICAL);
}

bool StaticLink::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                        const wxSize& size, long style)
{
    if (!StaticText::Create(parent, id, label, pos, size, style, kSizeToText | kUnderline)) return false;
    // Gives the link its resting colour in place of the window text colour StaticText::Create set.
    SetHover(false);
    SetCursor(wxCursor(wxCURSOR_HAND));
    const auto follow = [this](wxMouseEvent& event) {
        event.Skip();
        // A window over the link under the pointer counts as leaving it.
        const wxPoint screen = ClientToScreen(event.GetPosition());
        SetHover(event.GetEventType() != wxEVT_LEAVE_WINDOW && wxFindWindowAtPoint(screen) == this);
    };
    Bind(wxEVT_MOTION, follow);
    Bind(wxEVT_ENTER_WINDOW, follow);
    Bind(wxEVT_LEAVE_WINDOW, follow);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        // A release counts as a click only while the link is hovered, so after the pointer has
        // left it sends nothing.
        if (!hover_) return;
        wxHyperlinkEvent click(this, GetId(), GetLabel());
        ProcessWindowEvent(click);
    });
    return true;
}

void StaticLink::SetHover(bool hover)
{
    hover_ = hover;
    SetTextColour(hover ? wxColour(0, 0, 255) : wxColour(0, 0, 192));
}

bool PassiveBitmapButton::Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxColour& key,
                                 const wxPoint& pos, const wxSize& size)
{
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    SetBitmap(bitmap, key);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PassiveBitmapButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { SetPressed(true); });
    // Coming back with the button still held shows it pressed again; LeftIsDown is false for a
    // plain pass over it.
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) { SetPressed(event.LeftIsDown()); });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { SetPressed(false); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        // Raised before the event goes out, so the click's handler finds the button released.
        SetPressed(false);
        if (!wxRect(GetClientSize()).Contains(event.GetPosition())) return;
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        ProcessWindowEvent(click);
    });
    return true;
}

void PassiveBitmapButton::SetBitmap(const wxBitmap& bitmap, const wxColour& key)
{
    bitmap_ = bitmap;
    key_ = key;
    InvalidateBestSize();
    Refresh(false);
}

void PassiveBitmapButton::SetPressed(bool pressed)
{
    if (pressed == pressed_) return;
    pressed_ = pressed;
    Refresh(false);
}

wxSize PassiveBitmapButton::DoGetBestSize() const
{
    // Three pixels of border on each side: a 16 by 16 picture asks for 22 by 22, the same as a
    // button without one.
    return bitmap_.IsOk() ? wxSize(bitmap_.GetWidth() + 6, bitmap_.GetHeight() + 6) : wxSize(22, 22);
}

void PassiveBitmapButton::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    const wxRect rect(GetClientSize());
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    wxRendererNative::Get().DrawPushButton(this, dc, rect, pressed_ ? wxCONTROL_PRESSED : wxCONTROL_CURRENT);
    if (!bitmap_.IsOk()) return;
    // The picture moves one pixel right and down while pressed. In a button 22 wide a 16 wide
    // picture starts at 3, or at 4 when pressed.
    const int shift = pressed_ ? 1 : 0;
    DrawTransparentBitmap(dc, (rect.width - bitmap_.GetWidth()) / 2 + shift,
                          (rect.height - bitmap_.GetHeight()) / 2 + shift, bitmap_.GetWidth(), bitmap_.GetHeight(),
                          bitmap_, 0, 0, key_);
}

} // namespace kvx
