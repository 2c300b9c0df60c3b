/*
 * Turns the mouse, key and capture events of one window into a drag reported to a sink. Track
 * takes the capture and binds the handlers; OnMotion holds back until the threshold is passed,
 * then sends kStarted and kMoved. The release, Escape or a lost capture ends the drag through
 * Stop, and the closing event goes out after it. A press that never became a drag ends without an
 * event.
 */
#include "controls/mouse_tracker.h"

#include <cstdlib>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace kvx {

namespace {

int DragDistance(wxSystemMetric metric)
{
    const int distance = wxSystemSettings::GetMetric(metric);
    // GetMetric answers -1 for a metric the platform lacks; 3 pixels stand in for that and for 0.
    return distance > 0 ? distance : 3;
}

} // namespace

MouseTracker::~MouseTracker() { Stop(); }

unsigned MouseTracker::GetMouseKeyFlags()
{
    const wxMouseState state = wxGetMouseState();
    unsigned keys = 0;
    if (state.ShiftDown()) keys |= kShift;
    if (state.ControlDown()) keys |= kControl;
    if (state.LeftIsDown()) keys |= kLeftButton;
    if (state.RightIsDown()) keys |= kRightButton;
    if (state.MiddleIsDown()) keys |= kMiddleButton;
    return keys;
}

bool MouseTracker::Track(wxWindow* window, const wxPoint& start, Sink sink)
{
    // One drag at a time: a capture held by a window of this program, or a drag still followed
    // here, is left alone.
    if (!window || window_ || wxWindow::GetCapture()) return false;
    window_ = window;
    sink_ = std::move(sink);
    start_ = last_ = start;
    threshold_ = wxSize(DragDistance(wxSYS_DRAG_X), DragDistance(wxSYS_DRAG_Y));
    dragging_ = false;
    keys_ = GetMouseKeyFlags() & (kShift | kControl);
    window->CaptureMouse();
    window->Bind(wxEVT_MOTION, &MouseTracker::OnMotion, this);
    window->Bind(wxEVT_LEFT_UP, &MouseTracker::OnLeftUp, this);
    window->Bind(wxEVT_MOUSE_CAPTURE_LOST, &MouseTracker::OnCaptureLost, this);
    window->Bind(wxEVT_KEY_DOWN, &MouseTracker::OnKey, this);
    window->Bind(wxEVT_KEY_UP, &MouseTracker::OnKey, this);
    return true;
}

void MouseTracker::Stop()
{
    wxWindow* window = window_;
    if (!window) return;
    // Cleared first, so a Stop reached again while the handlers and the capture are let go returns
    // at once.
    window_ = nullptr;
    window->Unbind(wxEVT_MOTION, &MouseTracker::OnMotion, this);
    window->Unbind(wxEVT_LEFT_UP, &MouseTracker::OnLeftUp, this);
    window->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &MouseTracker::OnCaptureLost, this);
    window->Unbind(wxEVT_KEY_DOWN, &MouseTracker::OnKey, this);
    window->Unbind(wxEVT_KEY_UP, &MouseTracker::OnKey, this);
    // After a lost capture the window no longer holds it, and wx asserts on releasing what is not
    // held.
    if (window->HasCapture()) window->ReleaseMouse();
}

wxPoint MouseTracker::CursorInClient() const
{
    return window_ ? window_->ScreenToClient(wxGetMousePosition()) : wxPoint();
}

void MouseTracker::Send(Event event, const wxPoint& point, unsigned keys)
{
    if (sink_) sink_(event, point, keys);
}

void MouseTracker::End(Event event, const wxPoint& point)
{
    const bool dragging = dragging_;
    Stop();
    if (dragging) Send(event, point);
}

void MouseTracker::OnMotion(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    if (!event.LeftIsDown() && !wxGetMouseState().LeftIsDown()) {
        // The release went elsewhere: a drag is cancelled, a press ends quietly.
        End(kCancelled, point);
        return;
    }
    if (point == last_) return;
    if (!dragging_) {
        // One axis past the threshold is enough: with 4 pixels a move by 4 still waits, a move by
        // 5 starts the drag. kMoved follows kStarted in the same call, so the way from the press
        // point is not lost.
        if (std::abs(point.x - start_.x) <= threshold_.x && std::abs(point.y - start_.y) <= threshold_.y) return;
        dragging_ = true;
        Send(kStarted, start_);
    }
    last_ = point;
    Send(kMoved, point);
}

void MouseTracker::OnLeftUp(wxMouseEvent& event)
{
    End(kFinished, event.GetPosition());
    // The window sees its release as well.
    event.Skip();
}

void MouseTracker::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    const bool dragging = dragging_;
    // Read before Stop, as CursorInClient needs window_ and answers (0, 0) without it.
    const wxPoint point = CursorInClient();
    Stop();
    if (dragging) Send(kCancelled, point);
}

void MouseTracker::OnKey(wxKeyEvent& event)
{
    if (!dragging_) return;
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE && event.GetEventType() == wxEVT_KEY_DOWN) {
        End(kCancelled, CursorInClient());
        return;
    }
    if (key != WXK_SHIFT && key != WXK_CONTROL && key != WXK_RAW_CONTROL) return;
    unsigned keys = GetMouseKeyFlags();
    // The key event knows the key's new state before the pointer state does.
    const unsigned bit = key == WXK_SHIFT ? kShift : kControl;
    keys = event.GetEventType() == wxEVT_KEY_DOWN ? keys | bit : keys & ~bit;
    // Compares Shift and Ctrl with what was last reported, so the auto-repeat of a held key sends
    // nothing more.
    if ((keys & (kShift | kControl)) == keys_) return;
    keys_ = keys & (kShift | kControl);
    Send(kKeysChanged, CursorInClient(), keys);
}

} // namespace kvx
