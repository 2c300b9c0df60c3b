/*
 * Lets the user drag a bar that divides a pane. TrackDrag captures the mouse and runs its own
 * event loop until the drag ends, so its caller waits; each move goes through the virtual OnDrag,
 * which updates the rectangle, and a temporary child window shows the bar there. Laying out the
 * areas from the final rectangle is left to the caller.
 */
#include "controls/splitter.h"

#include <algorithm>
#include <wx/evtloop.h>
#include <wx/settings.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace kvx {

void CSplitter::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    // With a bar size of 5, SetRange(0, 3) stores a maximum of 5, leaving room for the bar.
    maximum_ = std::max(maximum, minimum + barSize_);
    Recalc();
}

void CSplitter::SetBarSize(int size)
{
    barSize_ = size;
    maximum_ = std::max(maximum_, size + minimum_);
}

void CSplitter::OnDrag(const wxPoint&) { moved_ = true; }

// A range smaller than the bar puts the bar's top at the maximum less its height.
void CVSplitter::Recalc() { y = std::min(std::max(y, Minimum()), Maximum() - height); }

void CVSplitter::OnDrag(const wxPoint& point)
{
    if (point.y == pressPoint_.y) return;
    // Each move starts again from the pressed rectangle, so clamping does not add up: a bar at 95
    // pressed at 100 goes to 125 for a pointer at 130, if the range allows.
    static_cast<wxRect&>(*this) = pressRect_;
    y += point.y - pressPoint_.y;
    Recalc();
    moved_ = true;
}

bool CSplitter::TrackDrag(wxWindow* owner, const wxPoint& press)
{
    if (!owner) return false;
    owner->CaptureMouse();
    owner->Update();
    pressPoint_ = press;
    pressRect_ = *this;
    moved_ = false;

    // The bar follows the mouse as a shaded strip above the owner's children;
    // the owner itself is laid out again only when the drag is over.
    wxRect drawn = *this;
    auto* shade = new wxWindow(owner, wxID_ANY, drawn.GetPosition(), drawn.GetSize(), wxBORDER_NONE);
    shade->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    shade->Raise();

    wxGUIEventLoop loop;
    bool cancelled = false;
    const auto finish = [&](bool cancel) {
        cancelled = cancel;
        if (loop.IsRunning()) loop.Exit();
    };
    const auto onMotion = [&](wxMouseEvent& event) {
        OnDrag(event.GetPosition());
        if (*this != drawn) {
            drawn = *this;
            shade->SetSize(drawn);
        }
    };
    const auto onLeftUp = [&](wxMouseEvent&) { finish(false); };
    const auto onRightDown = [&](wxMouseEvent&) { finish(true); };
    const auto onCaptureLost = [&](wxMouseCaptureLostEvent&) { finish(false); };
    const auto onKey = [&](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) finish(true);
        else event.Skip();
    };
    wxWindow* top = wxGetTopLevelParent(owner);
    owner->Bind(wxEVT_MOTION, onMotion);
    owner->Bind(wxEVT_LEFT_UP, onLeftUp);
    owner->Bind(wxEVT_RIGHT_DOWN, onRightDown);
    owner->Bind(wxEVT_MOUSE_CAPTURE_LOST, onCaptureLost);
    // Bound to the top-level window because char hook events reach it whichever child has the
    // focus.
    if (top) top->Bind(wxEVT_CHAR_HOOK, onKey);

    loop.Run();

    // The handlers refer to local variables and must be gone before this returns. Unbind finds a
    // functor by its address, hence the named lambdas.
    owner->Unbind(wxEVT_MOTION, onMotion);
    owner->Unbind(wxEVT_LEFT_UP, onLeftUp);
    owner->Unbind(wxEVT_RIGHT_DOWN, onRightDown);
    owner->Unbind(wxEVT_MOUSE_CAPTURE_LOST, onCaptureLost);
    if (top) top->Unbind(wxEVT_CHAR_HOOK, onKey);
    if (cancelled) static_cast<wxRect&>(*this) = pressRect_;
    shade->Destroy();
    if (owner->HasCapture()) owner->ReleaseMouse();
    return moved_;
}

} // namespace kvx
