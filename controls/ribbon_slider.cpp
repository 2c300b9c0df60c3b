/*
 * Draws a horizontal slider and turns mouse input into positions, with a text caption that follows
 * it. Painting and hit testing work from the same rectangles, so what is drawn is what can be
 * clicked. A press is remembered in pressed_, moves go through Track to SetPos, and Send reports
 * the result as an event. State changes end in the virtual Changed, which PlayerSlider uses to
 * rewrite its caption; the caption in turn reads the slider's pressed and highlighted state when
 * it paints.
 */
#include "controls/ribbon_slider.h"

#include "controls/bitmap_drawing.h"
#include "controls/player_position_text.h"
#include "controls/slider_position.h"

#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace kvx {

namespace {

constexpr int kThumbWidth = 8;
constexpr int kZoomButton = 16;

wxColour SliderSys(wxSystemColour index) { return wxSystemSettings::GetColour(index); }

} // namespace

bool RibbonSlider::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, bool zoomButtons)
{
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    zoomButtons_ = zoomButtons;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &RibbonSlider::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &RibbonSlider::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click, not as a button-down; without
    // this, fast clicks on a zoom button would lose steps.
    Bind(wxEVT_LEFT_DCLICK, &RibbonSlider::OnLeftDown, this);
    Bind(wxEVT_MOTION, &RibbonSlider::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &RibbonSlider::OnLeftUp, this);
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent&) { SetHighlighted(IsEnabled()); });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
        if (pressed_ == kNoPart) SetHighlighted(false);
    });
    // wxWidgets expects a window that captures the mouse to handle losing it. The press is
    // dropped, no slider event is sent and the position stays where the last move put it.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        pressed_ = kNoPart;
        SetHighlighted(false);
        Changed();
    });
    return true;
}

void RibbonSlider::SetRange(int minimum, int maximum)
{
    // The limits may come in either order, and the position is pulled into the new range: 80
    // becomes 50 when the range shrinks to 0..50. No slider event is sent.
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
    Refresh(false);
    Changed();
}

void RibbonSlider::SetPos(int position)
{
    position = std::clamp(position, minimum_, maximum_);
    if (position == position_) return;
    position_ = position;
    Refresh(false);
    Changed();
}

bool RibbonSlider::Enable(bool enable)
{
    const bool changed = wxControl::Enable(enable);
    // Disabling in the middle of a drag ends it here, since OnLeftUp ignores a disabled slider and
    // would not release the capture.
    if (!enable) {
        if (HasCapture()) ReleaseMouse();
        pressed_ = kNoPart;
        highlighted_ = false;
    }
    Refresh(false);
    Changed();
    return changed;
}

wxRect RibbonSlider::ZoomRect(Part part) const
{
    const wxSize size = GetClientSize();
    if (!zoomButtons_) return {};
    return part == kZoomOut ? wxRect(0, 0, kZoomButton, size.y) : wxRect(size.x - kZoomButton, 0, kZoomButton, size.y);
}

wxRect RibbonSlider::ChannelRect() const
{
    wxRect rect(GetClientSize());
    if (zoomButtons_) rect.Deflate(kZoomButton + 2, 0);
    return rect;
}

wxRect RibbonSlider::ThumbRect() const
{
    const wxRect channel = ChannelRect();
    const SliderTrack track{minimum_, maximum_, 0, channel.width, kThumbWidth};
    // With zoom buttons and a client width of 100 the channel starts at 18 and is 64 wide.
    // Position 50 of 0..100 then gives 4 + 50 * 56 / 100 = 32 within the channel, so the centre is
    // at 50 and the thumb starts at 46.
    const int centre = channel.x + SliderThumbCentre(track, position_);
    return {centre - kThumbWidth / 2, channel.y + 2, kThumbWidth, std::max(4, channel.height - 4)};
}

RibbonSlider::Part RibbonSlider::HitTest(const wxPoint& point) const
{
    if (zoomButtons_ && ZoomRect(kZoomOut).Contains(point)) return kZoomOut;
    if (zoomButtons_ && ZoomRect(kZoomIn).Contains(point)) return kZoomIn;
    // The thumb lies inside the channel's rectangle, so it has to be tested first.
    if (ThumbRect().Contains(point)) return kThumb;
    if (ChannelRect().Contains(point)) return kChannel;
    return kNoPart;
}

void RibbonSlider::Track(const wxPoint& point)
{
    const wxRect channel = ChannelRect();
    const SliderTrack track{minimum_, maximum_, 0, channel.width, kThumbWidth};
    // Captured moves can lie outside the channel; the conversion clamps them to the nearer end.
    SetPos(SliderShownAtPixel(track, point.x - channel.x));
}

void RibbonSlider::Send()
{
    wxCommandEvent event(wxEVT_SLIDER, GetId());
    event.SetEventObject(this);
    event.SetInt(position_);
    ProcessWindowEvent(event);
}

void RibbonSlider::SetHighlighted(bool highlighted)
{
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    Refresh(false);
    Changed();
}

void RibbonSlider::OnLeftDown(wxMouseEvent& event)
{
    if (!IsEnabled()) return;
    pressed_ = HitTest(event.GetPosition());
    if (pressed_ == kNoPart) return;
    if (!HasCapture()) CaptureMouse();
    // A press on the channel brings the thumb there.
    if (pressed_ == kChannel) {
        Track(event.GetPosition());
        // From here the press is an ordinary thumb drag. The jump itself sends nothing; the first
        // move or the release reports it.
        pressed_ = kThumb;
    }
    Refresh(false);
    Changed();
}

void RibbonSlider::OnMotion(wxMouseEvent& event)
{
    if (!IsEnabled()) return;
    if (pressed_ == kNoPart) {
        SetHighlighted(wxRect(GetClientSize()).Contains(event.GetPosition()));
        return;
    }
    // Only a dragged thumb reports its moves; the zoom buttons wait for the release.
    if (pressed_ != kThumb) return;
    Track(event.GetPosition());
    Send();
}

void RibbonSlider::OnLeftUp(wxMouseEvent& event)
{
    if (!IsEnabled() || pressed_ == kNoPart) return;
    const Part pressed = pressed_;
    // Cleared before SetPos and Send, so the caption update and the event's handlers already find
    // the slider released.
    pressed_ = kNoPart;
    if (HasCapture()) ReleaseMouse();
    const Part over = HitTest(event.GetPosition());
    // A zoom button counts only if the release is still over it. A thumb may also be released over
    // the channel, as happens when the pointer runs past the thumb's last position.
    if (over == pressed || (pressed == kThumb && over == kChannel)) {
        // SetPos clamps the step: from 95 with a step of 10 and a maximum of 100 it stops at 100,
        // and the event is still sent.
        if (pressed == kZoomIn) SetPos(position_ + zoomStep_);
        else if (pressed == kZoomOut) SetPos(position_ - zoomStep_);
        Send();
    }
    SetHighlighted(wxRect(GetClientSize()).Contains(event.GetPosition()));
    Refresh(false);
    Changed();
}

void RibbonSlider::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    for (const Part part : {kZoomOut, kZoomIn}) {
        if (!zoomButtons_) break;
        const wxRect rect = ZoomRect(part);
        DrawKnob(dc, rect, pressed_ == part, highlighted_, IsEnabled());
        dc.SetPen(wxPen(SliderSys(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT)));
        const wxPoint c(rect.x + rect.width / 2, rect.y + rect.height / 2);
        // DrawLine leaves out its end point, so -3 to +4 gives seven pixels centred on c.
        dc.DrawLine(c.x - 3, c.y, c.x + 4, c.y);
        if (part == kZoomIn) dc.DrawLine(c.x, c.y - 3, c.x, c.y + 4);
    }
    const wxRect channel = ChannelRect();
    dc.SetPen(wxPen(SliderSys(wxSYS_COLOUR_BTNSHADOW)));
    const int middle = channel.y + channel.height / 2;
    dc.DrawLine(channel.x + kThumbWidth / 2, middle, channel.GetRight() - kThumbWidth / 2 + 1, middle);
    DrawKnob(dc, ThumbRect(), pressed_ == kThumb, highlighted_, IsEnabled());
}

bool FocusCaption::Create(wxWindow* parent, wxWindowID id, int mode)
{
    if (!wxControl::Create(parent, id, wxDefaultPosition, wxSize(0, 0), wxBORDER_NONE)) return false;
    mode_ = mode;
    // The window itself is disabled so that it takes no input; the greyed look depends on
    // disabled_ alone.
    wxControl::Enable(false);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &FocusCaption::OnPaint, this);
    return true;
}

void FocusCaption::SetText(const wxString& text)
{
    const size_t oldLength = text_.length();
    text_ = text;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize extent = dc.GetTextExtent(text);
    if (slider_) {
        // The caption is a window of its own: placed against the slider and
        // as much again below it, it starts under the slider instead of
        // over its lower half, where it would take the slider's clicks.
        wxRect linked = slider_->GetRect();
        linked.height *= 2;
        const wxRect placed = PlaceFocusCaption(mode_, linked, GetRect(), extent, oldLength, text.length());
        if (placed != GetRect()) SetSize(placed);
    }
    Refresh(false);
}

void FocusCaption::SetDisabled(bool disabled)
{
    disabled_ = disabled;
    Refresh(false);
}

void FocusCaption::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    const bool active = slider_ && slider_->IsEnabled() &&
                        (slider_->PressedPart() != RibbonSlider::kNoPart || slider_->IsHighlighted());
    dc.SetTextForeground(disabled_ ? SliderSys(wxSYS_COLOUR_GRAYTEXT)
                         : active ? wxColour(128, 0, 128)
                                  : SliderSys(wxSYS_COLOUR_BTNTEXT));
    dc.DrawLabel(text_, wxRect(GetClientSize()), wxALIGN_CENTER);
}

void PlayerSlider::SetFocusCaption(FocusCaption* caption)
{
    caption_ = caption;
    // The caption needs the slider's rectangle for placing and its state for painting, so the link
    // is made before Changed fills in the text.
    if (caption_) caption_->Link(this);
    Changed();
}

void PlayerSlider::SetTimeFormat(bool on)
{
    timeFormat_ = on;
    Changed();
}

bool PlayerSlider::Enable(bool enable)
{
    const bool changed = RibbonSlider::Enable(enable);
    if (caption_) caption_->SetDisabled(!enable);
    return changed;
}

void PlayerSlider::Changed()
{
    // The base class can call this before a caption is set, for instance from SetRange, so null is
    // normal here.
    if (!caption_) return;
    caption_->SetText(wxString::FromUTF8(PlayerPositionText(GetPos(), GetMax(), timeFormat_)));
    caption_->Refresh(false);
}

} // namespace kvx
