/*
 * Runs the arrow button and its pop-up track as one press-drag-release gesture. The button holds
 * the mouse capture and passes screen points to the slider: ShowPopup on the press, TrackTo on
 * moves, EndTracking on release or lost capture. The slider keeps the thumb as a shown position in
 * shown_ and turns it into a value through track_. Each value is offered to the buddy as an event
 * first, and written as text only if no handler takes it. tracking_ gates the gesture, so moves
 * and releases outside it do nothing.
 */
#include "controls/popup_slider.h"

#include "controls/bitmap_drawing.h"
#include "controls/tray_window.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/textentry.h>

namespace kvx {

wxDEFINE_EVENT(EVT_SLIDER_POS_INIT, wxCommandEvent);
wxDEFINE_EVENT(EVT_SLIDER_POS_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_SLIDER_END_TRACKING, wxCommandEvent);

namespace {

constexpr int kTrackLength = 120;
constexpr int kTrackWidth = 14;

wxString BuddyText(wxWindow& buddy)
{
    // wxTextEntry is not a wxWindow, so this casts across to the edit interface; other windows
    // give their label.
    if (auto* entry = dynamic_cast<wxTextEntry*>(&buddy)) return entry->GetValue();
    return buddy.GetLabel();
}

} // namespace

PopupSlider* PopupSlider::CreatePopup(wxWindow* owner, bool horizontal, int mode)
{
    // The slider becomes the tray's child, so the tray owns it and destroying the tray ends both.
    auto* tray = new TrayWindow(wxGetTopLevelParent(owner));
    return new PopupSlider(tray, owner, horizontal, mode);
}

PopupSlider::PopupSlider(TrayWindow* tray, wxWindow* owner, bool horizontal, int mode)
    : tray_(tray), owner_(owner), horizontal_(horizontal)
{
    const wxSize size = horizontal ? wxSize(kTrackLength, kTrackWidth) : wxSize(kTrackWidth, kTrackLength);
    wxControl::Create(tray, wxID_ANY, wxDefaultPosition, size, wxBORDER_NONE);
    track_.mode = mode;
    track_.length = kTrackLength;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PopupSlider::OnPaint, this);
    tray_->SetContent(this);
}

PopupSlider::~PopupSlider() = default;

void PopupSlider::SetRange(int minimum, int maximum)
{
    track_.minimum = minimum;
    track_.maximum = maximum;
    shown_ = SliderShownPosition(track_, GetPos());
    Refresh(false);
}

void PopupSlider::SetPos(int value)
{
    shown_ = SliderShownPosition(track_, value);
    Refresh(false);
}

void PopupSlider::ShowPopup(const wxPoint& screen)
{
    if (buddy_) buddy_->SetFocus();
    int value = 0;
    if (buddy_) {
        wxCommandEvent init(EVT_SLIDER_POS_INIT, buddy_->GetId());
        init.SetEventObject(this);
        // ProcessEvent is true only when a handler took the event without skipping it, so a start
        // value of 0 from a handler still counts.
        if (buddy_->GetEventHandler()->ProcessEvent(init)) value = init.GetInt();
        else value = LeadingIntegerOrZero(BuddyText(*buddy_).utf8_string());
    }
    // The thumb must be in place before its centre is measured for the tray's position below.
    SetPos(value);

    // The thumb's middle goes under the pointer.
    const int inset = 2;
    // The tray is taken to have a 2 pixel edge round the track. Lying, with the pointer at x 500
    // and a centre of 60, it starts at 438, the track at 440, and the thumb's middle falls on 500.
    const int centre = SliderThumbCentre(track_, shown_);
    const wxSize traySize(GetSize().x + 2 * inset, GetSize().y + 2 * inset);
    wxRect rect(wxPoint(), traySize);
    if (horizontal_) {
        rect.x = screen.x - inset - centre;
        rect.y = screen.y - inset - kTrackWidth / 2;
        // Lying, it sits just above the arrow button.
        if (owner_) rect.y = owner_->GetScreenRect().y - 1 - rect.height;
    } else {
        rect.x = screen.x - inset - kTrackWidth / 2;
        rect.y = screen.y - inset - centre;
    }
    const int display = wxDisplay::GetFromPoint(screen);
    const wxRect area = wxDisplay(unsigned(display == wxNOT_FOUND ? 0 : display)).GetGeometry();
    // The inner max keeps the upper bound from falling under the lower one, which std::clamp
    // requires, when the tray is larger than the display. Near a screen edge the clamp wins over
    // having the thumb under the pointer.
    rect.x = std::clamp(rect.x, area.x, std::max(area.x, area.GetRight() + 1 - rect.width));
    rect.y = std::clamp(rect.y, area.y, std::max(area.y, area.GetBottom() + 1 - rect.height));
    tray_->Move(rect.GetTopLeft());
    tray_->Show();
    tray_->Raise();
    tracking_ = true;
    // Repaints the thumb now that tracking_ is true, since OnPaint hands that flag to DrawKnob.
    SetPos(value);
}

void PopupSlider::TrackTo(const wxPoint& screen)
{
    if (!tracking_) return;
    const int shown = SliderShownAtPixel(track_, Along(ScreenToClient(screen)));
    if (shown != shown_) {
        shown_ = shown;
        Refresh(false);
        // Paints at once, so the thumb keeps up with the pointer while moves stream in.
        Update();
    }
    TellBuddy();
}

void PopupSlider::TellBuddy()
{
    // buddy_ is a weak reference and turns null when the buddy is destroyed, even during a drag.
    if (!buddy_) return;
    wxCommandEvent changed(EVT_SLIDER_POS_CHANGED, buddy_->GetId());
    changed.SetEventObject(this);
    changed.SetInt(GetPos());
    if (buddy_->GetEventHandler()->ProcessEvent(changed)) return;
    const wxString text = wxString::Format("%d", GetPos());
    if (auto* entry = dynamic_cast<wxTextEntry*>(buddy_.get())) {
        // ChangeValue sends no text event, unlike SetValue, so the buddy's text handlers do not
        // run for numbers coming from the slider.
        if (entry->GetValue() != text) entry->ChangeValue(text);
    } else {
        buddy_->SetLabel(text);
    }
    buddy_->Update();
}

void PopupSlider::EndTracking()
{
    if (!tracking_) return;
    // Cleared before anything else happens, so a second call, as when a release follows a lost
    // capture, stops at the check above and the buddy hears the end once.
    tracking_ = false;
    tray_->Hide();
    if (!buddy_) return;
    if (auto* entry = dynamic_cast<wxTextEntry*>(buddy_.get())) entry->SelectAll();
    buddy_->SetFocus();
    wxCommandEvent end(EVT_SLIDER_END_TRACKING, buddy_->GetId());
    end.SetEventObject(this);
    buddy_->GetEventHandler()->ProcessEvent(end);
}

void PopupSlider::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    // The channel: a sunken groove along the middle.
    const int half = track_.thumb / 2;
    const wxRect channel = horizontal_ ? wxRect(half, size.y / 2 - 2, size.x - 2 * half, 4)
                                       : wxRect(size.x / 2 - 2, half, 4, size.y - 2 * half);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(channel);
    const int centre = SliderThumbCentre(track_, shown_);
    const wxRect thumb = horizontal_ ? wxRect(centre - half, 1, track_.thumb, size.y - 2)
                                     : wxRect(1, centre - half, size.x - 2, track_.thumb);
    DrawKnob(dc, thumb, false, tracking_, true);
}

// Must succeed before SetBuddy, SetBuddyRange or any mouse handling, since they use slider_
// unchecked. Double clicks are bound to the press handler because the second of two quick presses
// can arrive as one, and would otherwise open nothing.
bool SpinPopupButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             bool horizontal, int mode)
{
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    horizontal_ = horizontal;
    slider_ = PopupSlider::CreatePopup(this, horizontal, mode);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SpinPopupButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &SpinPopupButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &SpinPopupButton::OnLeftDown, this);
    Bind(wxEVT_MOTION, &SpinPopupButton::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &SpinPopupButton::OnLeftUp, this);
    // Releasing anywhere, or losing the pointer, ends the tracking alike.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { slider_->EndTracking(); });
    return true;
}

SpinPopupButton::~SpinPopupButton()
{
    // wxWidgets does not allow a window to be destroyed while it still holds the capture.
    if (HasCapture()) ReleaseMouse();
    // The tray hangs on the top-level window, not on this button, so it would outlive the button.
    // slider_ is null if Create did not succeed.
    if (slider_) slider_->Tray()->Destroy();
}

void SpinPopupButton::SetBuddy(wxWindow* buddy) { slider_->SetBuddy(buddy); }

void SpinPopupButton::SetBuddyRange(int minimum, int maximum) { slider_->SetRange(minimum, maximum); }

void SpinPopupButton::OnLeftDown(wxMouseEvent& event)
{
    if (!IsEnabled() || slider_->IsTracking()) return;
    // The button keeps the pointer while it is held, and hands its moves on.
    if (!HasCapture()) CaptureMouse();
    slider_->ShowPopup(ClientToScreen(event.GetPosition()));
}

void SpinPopupButton::OnMotion(wxMouseEvent& event)
{
    // Points go through screen coordinates because button and track are in different windows.
    if (slider_->IsTracking() && event.LeftIsDown()) slider_->TrackTo(ClientToScreen(event.GetPosition()));
}

void SpinPopupButton::OnLeftUp(wxMouseEvent&)
{
    if (HasCapture()) ReleaseMouse();
    slider_->EndTracking();
}

void SpinPopupButton::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    wxRect rect(GetClientSize());
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    DrawKnob(dc, rect, false, false, IsEnabled());
    rect.Deflate(1);
    const int cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
    const wxColour arrow = IsEnabled() ? *wxBLACK : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    dc.SetPen(wxPen(arrow));
    // DrawLine leaves out its end point, so the lines are 5 and 3 pixels long and the point makes
    // 1: a triangle pointing right when lying, down when upright.
    if (horizontal_) {
        dc.DrawLine(cx, cy - 2, cx, cy + 3);
        dc.DrawLine(cx + 1, cy - 1, cx + 1, cy + 2);
        dc.DrawPoint(cx + 2, cy);
    } else {
        dc.DrawLine(cx - 2, cy, cx + 3, cy);
        dc.DrawLine(cx - 1, cy + 1, cx + 2, cy + 1);
        dc.DrawPoint(cx, cy + 2);
    }
    // The two light points sit just outside the arrow's lower right slope in both directions, so
    // one pair serves both shapes.
    if (!IsEnabled()) {
        // Embossed.
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
        dc.DrawPoint(cx + 2, cy + 1);
        dc.DrawPoint(cx + 1, cy + 2);
    }
}

} // namespace kvx
