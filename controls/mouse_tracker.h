// Follows a drag of the left button for a window after a press: holds the
// mouse capture, waits until the pointer has moved past the system's drag
// distance, then reports the drag as numbered events. The window keeps its
// event loop; the tracker listens to it until the drag ends.
#pragma once

#include <functional>
#include <wx/event.h>
#include <wx/gdicmn.h>

class wxWindow;

namespace kvx {

class MouseTracker : public wxEvtHandler {
public:
    // Event codes: the drag started (at the press point), moved, finished
    // with the release, was cancelled (Escape, the button found up, the
    // capture lost), or Shift or Ctrl changed (`keys` then holds the key
    // bits).
    enum Event { kStarted = 0, kMoved = 1, kFinished = 2, kCancelled = 3, kKeysChanged = 4 };
    // Key bits as the events carry them.
    enum Keys : unsigned { kLeftButton = 0x1, kRightButton = 0x2, kShift = 0x4, kControl = 0x8, kMiddleButton = 0x10 };
    // `point` in the window's client coordinates.
    using Sink = std::function<void(Event event, const wxPoint& point, unsigned keys)>;

    MouseTracker() = default;
    ~MouseTracker() override;

    // Starts following; false (and nothing follows) when a window already
    // holds the mouse capture.
    bool Track(wxWindow* window, const wxPoint& start, Sink sink);
    bool IsTracking() const { return window_ != nullptr; }
    bool IsDragging() const { return dragging_; }
    // Ends the tracking without an event.
    void Stop();

    static unsigned GetMouseKeyFlags();

private:
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKey(wxKeyEvent& event);
    void Send(Event event, const wxPoint& point, unsigned keys = 0);
    void End(Event event, const wxPoint& point);
    wxPoint CursorInClient() const;

    wxWindow* window_ = nullptr;
    Sink sink_;
    wxPoint start_;
    wxPoint last_;
    wxSize threshold_;
    bool dragging_ = false;
    unsigned keys_ = 0;
};

} // namespace kvx
