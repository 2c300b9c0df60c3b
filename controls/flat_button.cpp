/*
 * Implements an owner-drawn push button with optional toggle, frames, text, arrow and corner mark,
 * and a variant that shows frames of a bitmap strip. Mouse handlers move it between visual states;
 * captured_ records a press in progress, and a release over the button flips the check if asked
 * and sends wxEVT_BUTTON. Draw() lays out content and text, paints background and frames, and
 * calls GetContentSize() and DrawContent(), through which the bitmap variant supplies its picture.
 */
#include "controls/flat_button.h"

#include "controls/bitmap_drawing.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/utils.h>

namespace kvx {

namespace {

wxColour Sys(wxSystemColour index) { return wxSystemSettings::GetColour(index); }

// A one-pixel frame: top and left in one colour, bottom and right in the other.
void Frame(wxDC& dc, wxRect& rect, const wxColour& topLeft, const wxColour& bottomRight)
{
    const int l = rect.x, t = rect.y, r = rect.GetRight(), b = rect.GetBottom();
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(l, b, l, t);
    dc.DrawLine(l, t, r, t);
    dc.SetPen(wxPen(bottomRight));
    dc.DrawLine(r, t, r, b);
    // DrawLine omits its end point, hence l - 1. Both lower corners and the upper right one end up
    // in the bottom-right colour.
    dc.DrawLine(r, b, l - 1, b);
    // Shrinks the caller's rectangle, so the next frame or the background goes inside this one.
    rect.Deflate(1);
}

} // namespace

bool FlatButton::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                        const wxSize& size, uint32_t style)
{
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    style_ = style;
    SetLabel(label);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &FlatButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &FlatButton::OnLeftDown, this);
    // A quick second press arrives as a double click and has to count as a press too.
    Bind(wxEVT_LEFT_DCLICK, &FlatButton::OnLeftDown, this);
    Bind(wxEVT_MOTION, &FlatButton::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &FlatButton::OnLeave, this);
    Bind(wxEVT_LEFT_UP, &FlatButton::OnLeftUp, this);
    // The press ends without a click, and a later button-up is ignored because captured_ is false.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        captured_ = false;
        SetVisualState(RestState());
    });
    return true;
}

wxSize FlatButton::DoGetBestSize() const
{
    wxClientDC dc(const_cast<FlatButton*>(this));
    dc.SetFont(GetFont());
    const wxSize text = (style_ & FBS_SHOW_TEXT) ? dc.GetMultiLineTextExtent(GetLabel()) : wxSize();
    const wxSize content = GetContentSize();
    // A 60 by 13 text with a 16 by 16 picture and an arrow asks for 60 + 22 + 16 + 10 = 108 by 26.
    // The text counts for nothing without FBS_SHOW_TEXT.
    return {text.x + (content.x > 0 ? content.x + 6 : 0) + 16 + ((style_ & FBS_DROPDOWN_ARROW) ? 10 : 0),
            std::max(text.y, content.y) + 10};
}

// Sends no event; wxEVT_BUTTON comes from a mouse release alone.
void FlatButton::SetChecked(bool checked)
{
    if (checked == checked_) return;
    checked_ = checked;
    SetVisualState(RestState());
}

void FlatButton::ModifyFlatStyle(uint32_t remove, uint32_t add)
{
    // Removal comes first, so a bit given in both arguments ends up set.
    style_ = (style_ & ~remove) | add;
    Refresh(false);
}

void FlatButton::SetFlatStyle(uint32_t style)
{
    style_ = style;
    Refresh(false);
}

void FlatButton::SetVisualState(int state)
{
    if (state == visual_) return;
    visual_ = state;
    Refresh(false);
}

// Mode 0 is the button face, mode 1 takes value as a system colour index and mode 2 as 0xRRGGBB. A
// negative value in modes 1 and 2 falls back to the button face.
void FlatButton::SetBackground(int mode, int value, bool repaint)
{
    backgroundMode_ = mode;
    backgroundValue_ = value;
    if (repaint) Refresh(false);
}

void FlatButton::SetHover(bool hover)
{
    if (hover == hover_) return;
    hover_ = hover;
    Refresh(false);
}

bool FlatButton::IsOver(const wxPoint& point) const
{
    // A window on top of the button counts as outside.
    return wxFindWindowAtPoint(ClientToScreen(point)) == this;
}

void FlatButton::OnPress()
{
    captured_ = true;
    if (!HasCapture()) CaptureMouse();
    SetVisualState(kFlatDown);
}

void FlatButton::OnLeftDown(wxMouseEvent&)
{
    if (!IsEnabled()) return;
    OnPress();
}

// A hook for derived classes, called on each move while the button is held, also when the pointer
// is outside it.
void FlatButton::OnDrag(const wxPoint&) {}

// Enabling or disabling in the middle of a press drops it without a click. visual_ is set directly
// because a repaint is needed even if the state stays the same: the text colour depends on
// IsEnabled().
void FlatButton::DoEnable(bool enable)
{
    wxControl::DoEnable(enable);
    captured_ = false;
    if (HasCapture()) ReleaseMouse();
    hover_ = false;
    visual_ = RestState();
    Refresh(false);
}

void FlatButton::OnMotion(wxMouseEvent& event)
{
    const bool over = IsOver(event.GetPosition());
    if (captured_) {
        // Dragging off a held button shows it released, and coming back presses it again, as the
        // release position decides whether it clicks.
        SetVisualState(over ? kFlatDown : RestState());
        OnDrag(event.GetPosition());
    } else {
        SetVisualState(over ? (checked_ ? kFlatDown : kFlatHot) : RestState());
    }
    SetHover(over);
}

void FlatButton::OnLeave(wxMouseEvent&)
{
    // While the mouse is held, OnMotion() follows the pointer and sets the look.
    if (captured_) return;
    SetVisualState(RestState());
    SetHover(false);
}

void FlatButton::OnLeftUp(wxMouseEvent& event)
{
    if (!captured_) return;
    captured_ = false;
    if (HasCapture()) ReleaseMouse();
    // A release elsewhere cancels: the check stays as it was and no event is sent.
    if (!IsOver(event.GetPosition())) {
        SetVisualState(RestState());
        return;
    }
    // Flipped before the event, so the handler reads the new check state.
    if (style_ & FBS_TOGGLE) checked_ = !checked_;
    SetVisualState(RestState());
    // SetVisualState() skips the repaint when the state is unchanged, yet the new check state can
    // alter the background.
    Refresh(false);
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}

void FlatButton::DrawContent(wxDC&, const wxRect&) {}

void FlatButton::DrawBackground(wxDC& dc, const wxRect& rect)
{
    wxColour colour = Sys(wxSYS_COLOUR_BTNFACE);
    if (backgroundMode_ == 1 && backgroundValue_ >= 0) {
        colour = Sys(wxSystemColour(backgroundValue_));
    } else if (backgroundMode_ == 2 && backgroundValue_ >= 0) {
        colour = wxColour((backgroundValue_ >> 16) & 0xFF, (backgroundValue_ >> 8) & 0xFF, backgroundValue_ & 0xFF);
    } else if (backgroundMode_ == 0 && checked_ && !hover_) {
        // A checked button is a little lighter at rest, so a face channel of 200 becomes 216;
        // under the mouse it takes the plain face.
        colour = ToWxColour(LightenColorSlightly(ToRgb(colour)));
    }
    // Overrides whichever colour the background mode chose.
    if ((style_ & FBS_TRANSPARENT) && GetParent()) colour = GetParent()->GetBackgroundColour();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(rect);
}

// Draws from the outside in and hands back in rect the area left for the background. With
// FBS_NO_FRAME the rectangle stays whole.
void FlatButton::DrawFrames(wxDC& dc, wxRect& rect)
{
    if (style_ & FBS_NO_FRAME) return;
    const wxColour shadow = Sys(wxSYS_COLOUR_BTNSHADOW), highlight = Sys(wxSYS_COLOUR_BTNHIGHLIGHT),
                   dark = Sys(wxSYS_COLOUR_3DDKSHADOW), light = Sys(wxSYS_COLOUR_3DLIGHT);
    int state = visual_;
    // Without FBS_FLAT the button keeps its raised frame at rest.
    if (state == kFlatNormal && !(style_ & FBS_FLAT)) state = kFlatHot;
    // Drawn before the return below, so a flat button at rest still shows its sunken rim.
    if (style_ & FBS_OUTER_SUNKEN) Frame(dc, rect, shadow, highlight);
    if (state == kFlatNormal) return;
    if (style_ & FBS_DARK_FRAME) Frame(dc, rect, dark, dark);
    const bool down = state == kFlatDown;
    if (style_ & FBS_DOUBLE_FRAME) {
        // Swapping the light and dark sides turns the raised look into a pressed one.
        Frame(dc, rect, down ? dark : highlight, down ? highlight : dark);
        Frame(dc, rect, down ? shadow : light, down ? light : shadow);
    } else {
        Frame(dc, rect, down ? shadow : highlight, down ? highlight : shadow);
    }
}

void FlatButton::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    const wxRect item(size);
    dc.SetFont(GetFont());
    wxRect text = item;
    text.Deflate(3);
    const wxSize content = GetContentSize();
    const bool image = content.x >= 1 && content.y >= 1;
    wxPoint at;
    if (!image) {
        if (style_ & FBS_DARK_FRAME) text.Deflate(1);
        if (style_ & FBS_DOUBLE_FRAME) text.Deflate(1);
    } else if (style_ & (FBS_SHOW_TEXT | FBS_DROPDOWN_ARROW)) {
        at = wxPoint(6, (size.y - content.y) / 2);
        // A picture 16 wide covers 6 to 21 and the text starts at 3 + 22 = 25. In a button 100
        // wide the text keeps 72 pixels, or 64 with an arrow.
        text.x += content.x + 6;
        text.width -= content.x + 6;
        if (style_ & FBS_DROPDOWN_ARROW) text.width -= 8;
    } else {
        at = wxPoint((size.x - content.x) / 2, (size.y - content.y) / 2);
    }

    const bool themed = !(style_ & FBS_NO_THEME);
    wxRect inner = item;
    if (themed) {
        DrawBackground(dc, item);
        // A flat button at rest shows its background alone; otherwise the native button is painted
        // over the background.
        const bool flatRest = visual_ == kFlatNormal && (style_ & FBS_FLAT);
        if (!(style_ & FBS_NO_FRAME) && !flatRest) {
            int flags = visual_ == kFlatDown ? wxCONTROL_PRESSED : wxCONTROL_CURRENT;
            if (!IsEnabled()) flags |= wxCONTROL_DISABLED;
            wxRendererNative::Get().DrawPushButton(this, dc, item, flags);
        }
    } else {
        // Frames go first here because they shrink inner, and the background then fills what is
        // left without covering them.
        DrawFrames(dc, inner);
        DrawBackground(dc, inner);
    }
    // The shift comes after the layout, so picture and text move together by one pixel when
    // pressed.
    if (visual_ == kFlatDown) {
        at += wxPoint(1, 1);
        text.Offset(1, 1);
    }
    if (image) DrawContent(dc, wxRect(at, content));

    // Without a text the arrow sits at the button's left, not past its right.
    if ((style_ & FBS_DROPDOWN_ARROW) && GetLabel().empty()) text = wxRect();
    if ((style_ & FBS_SHOW_TEXT) && text.width > 0) {
        // A mnemonic's '&' is no character of the caption.
        std::string label = wxStripMenuCodes(GetLabel(), wxStrip_Mnemonics).utf8_string();
        // Widths are measured with the font set on the dc above, the one the text is drawn in. The
        // wrapped text replaces label.
        if (style_ & FBS_WORD_WRAP)
            WrapTextLines(label, text.width, [&dc](std::string_view part) {
                return dc.GetTextExtent(wxString::FromUTF8(part.data(), part.size())).x;
            });
        // Left wins if both alignment bits are set, and with neither the text goes to the right.
        const int align = (style_ & FBS_TEXT_LEFT) ? wxALIGN_LEFT : (style_ & FBS_TEXT_CENTER) ? wxALIGN_CENTER_HORIZONTAL
                                                                                                : wxALIGN_RIGHT;
        const wxString shown = wxString::FromUTF8(label);
        if (IsEnabled()) {
            dc.SetTextForeground(Sys(wxSYS_COLOUR_WINDOWTEXT));
            dc.DrawLabel(shown, text, align | wxALIGN_CENTER_VERTICAL);
        } else {
            // Engraved.
            dc.SetTextForeground(Sys(wxSYS_COLOUR_BTNHIGHLIGHT));
            // The light copy, one pixel down and right, must be drawn before the dark one so that
            // the dark text lies on top.
            wxRect engraved = text;
            engraved.Offset(1, 1);
            dc.DrawLabel(shown, engraved, align | wxALIGN_CENTER_VERTICAL);
            dc.SetTextForeground(Sys(wxSYS_COLOUR_BTNSHADOW));
            dc.DrawLabel(shown, text, align | wxALIGN_CENTER_VERTICAL);
        }
    }

    dc.SetPen(wxPen(Sys(IsEnabled() ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT)));
    if (style_ & FBS_DROPDOWN_ARROW) {
        const int m = size.y / 2 + 1 + (visual_ == kFlatDown ? 1 : 0);
        // Follows the text's right edge, which already includes the pressed shift. An empty
        // rectangle has its right edge at -1, so a is then just ArrowOffset().
        const int a = text.GetRight() + 1 + ArrowOffset();
        // Rows of 5, 3 and 1 pixels form the downward triangle, end points being left out.
        dc.DrawLine(a - 2, m - 1, a + 3, m - 1);
        dc.DrawLine(a - 1, m, a + 2, m);
        dc.DrawPoint(a, m + 1);
    } else if (style_ & FBS_CORNER_MARK) {
        const int d = visual_ == kFlatDown ? 1 : 0;
        const int r = item.GetRight() + 1 + d, b = item.GetBottom() + 1 + d;
        // Diagonals of 3 and 2 pixels and one point fill a small triangle in the lower right
        // corner. It is drawn only if there is no dropdown arrow.
        dc.DrawLine(r - 6, b - 4, r - 3, b - 7);
        dc.DrawLine(r - 5, b - 4, r - 3, b - 6);
        dc.DrawPoint(r - 4, b - 4);
    }
}

void FlatButton::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    Draw(dc);
}

bool FlatBitmapButton::LoadBitmapFile(const wxString& path, int frameCount, const wxColour& key)
{
    wxBitmap strip;
    if (!strip.LoadFile(path, wxBITMAP_TYPE_ANY)) {
        // A failed load also removes the previous picture, so the button falls back to its text
        // layout.
        ClearBitmap(true);
        return false;
    }
    SetBitmapStrip(strip, frameCount, key);
    return true;
}

void FlatBitmapButton::SetBitmapStrip(const wxBitmap& strip, int frameCount, const wxColour& key)
{
    strip_ = strip;
    // At least 1, as GetContentSize() divides by it.
    frames_ = std::max(1, frameCount);
    key_ = key;
    Refresh(false);
}

void FlatBitmapButton::ClearBitmap(bool repaint)
{
    strip_ = wxBitmap();
    if (repaint) Refresh(false);
}

wxSize FlatBitmapButton::GetContentSize() const
{
    // The frames lie side by side: a 64 by 16 strip of 4 gives 16 by 16. With no strip the size is
    // zero, and Draw() then lays out the text as if there were no picture.
    return strip_.IsOk() ? wxSize(strip_.GetWidth() / frames_, strip_.GetHeight()) : wxSize();
}

int FlatBitmapButton::ShownFrame() const
{
    // The frame is chosen anew at each paint from the enabled state, visual state, frame count and
    // style, so there is no stored index to keep current.
    return BitmapFrameFor(IsEnabled(), GetVisualState(), frames_, GetFlatStyle());
}

void FlatBitmapButton::DrawContent(wxDC& dc, const wxRect& rect)
{
    if (!strip_.IsOk()) return;
    // rect has the size GetContentSize() gave, so its width is one frame: frame 2 of 16-pixel
    // frames starts at 32.
    const int sx = ShownFrame() * rect.width;
    // The key colour is used for the enabled picture; the disabled one is drawn against the button
    // face instead.
    if (IsEnabled()) DrawTransparentBitmap(dc, rect.x, rect.y, rect.width, rect.height, strip_, sx, 0, key_);
    else DrawDisabledBitmap(dc, rect.x, rect.y, rect.width, rect.height, strip_, sx, 0, Sys(wxSYS_COLOUR_BTNFACE));
}

} // namespace kvx
