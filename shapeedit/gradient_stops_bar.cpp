/*
 * Draws the gradient strip and turns mouse input into edits of stops_. A press picks or adds a
 * stop and captures the mouse, motion moves the selected stop, and the release frees the mouse and
 * reports the move. RatioAt and MarkerPoint convert between client x and the 0 to 255 ratio, both
 * through StripRect, so painting and hit testing share one geometry.
 */
#include "shapeedit/gradient_stops_bar.h"

#include "modify/shapeedit/gradient_stops.h"

#include <cstdlib>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace kvx {

wxDEFINE_EVENT(EVT_GRADIENT_STOPS_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_GRADIENT_STOP_SELECTED, wxCommandEvent);

namespace {

constexpr int kMargin = 6;       // room for the markers at both ends
constexpr int kStripHeight = 18;
constexpr int kMarkerHeight = 9;
constexpr int kMarkerReach = 6;  // pixels either side of a marker
constexpr int kChecker = 4;

// Drops the alpha, so a marker shows its stop's plain colour even when the stop is transparent.
wxColour Opaque(const zelColor& c)
{
    return wxColour(c.r, c.g, c.b);
}

// The colour over a light or dark checker square.
wxColour OverChecker(const zelColor& c, bool dark)
{
    const int under = dark ? 0xCC : 0xFF;
    // Adding 127 rounds to the nearest value instead of down: black at alpha 128 over a light
    // square gives (0 + 255 * 127 + 127) / 255 = 127.
    const auto mix = [&](uint8_t v) { return uint8_t((v * c.a + under * (255 - c.a) + 127) / 255); };
    return wxColour(mix(c.r), mix(c.g), mix(c.b));
}

} // namespace

bool GradientStopsBar::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    // wxAutoBufferedPaintDC in OnPaint needs this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    Bind(wxEVT_PAINT, &GradientStopsBar::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &GradientStopsBar::OnLeftDown, this);
    Bind(wxEVT_MOTION, &GradientStopsBar::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &GradientStopsBar::OnLeftUp, this);
    // wxWidgets requires a window that captures the mouse to handle losing it.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragging_ = false; });
    return true;
}

wxSize GradientStopsBar::DoGetBestSize() const
{
    return FromDIP(wxSize(160, kStripHeight + kMarkerHeight + 2));
}

void GradientStopsBar::SetStops(const std::vector<GradientStop>& stops, size_t selected)
{
    stops_ = stops;
    // The empty case is split off because size() - 1 would wrap around.
    selected_ = stops_.empty() ? 0 : std::min(selected, stops_.size() - 1);
    Refresh(false);
}

wxRect GradientStopsBar::StripRect() const
{
    const wxSize size = GetClientSize();
    return wxRect(kMargin, 0, std::max(1, size.x - 2 * kMargin), kStripHeight);
}

int32_t GradientStopsBar::RatioAt(int x) const
{
    const wxRect strip = StripRect();
    // Dividing by width - 1 puts 255 on the last pixel: in a strip 148 wide from x 6, x 153 gives
    // 147 * 255 / 147 = 255 and x 79 gives 126. The max avoids a division by zero on a strip one
    // pixel wide, and the clamp below takes in points beyond the ends.
    const int32_t ratio = int32_t((int64_t(x) - strip.x) * 255 / std::max(1, strip.width - 1));
    return std::clamp(ratio, 0, 255);
}

wxPoint GradientStopsBar::MarkerPoint(int32_t ratio) const
{
    const wxRect strip = StripRect();
    return wxPoint(strip.x + ratio * (strip.width - 1) / 255, strip.GetBottom() + kMarkerHeight / 2 + 1);
}

void GradientStopsBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const wxRect strip = StripRect();
    for (int x = 0; x < strip.width; ++x) {
        const zelColor colour = GradientColorAt(stops_, RatioAt(strip.x + x));
        for (int y = 0; y < strip.height; y += kChecker) {
            dc.SetPen(wxPen(OverChecker(colour, (x / kChecker + y / kChecker) % 2 != 0)));
            // DrawLine leaves out its end point, so each run stops where the next begins; the last
            // one of an 18 pixel strip goes from 16 to 18.
            dc.DrawLine(strip.x + x, y, strip.x + x, std::min(y + kChecker, strip.height));
        }
    }
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(strip);
    for (size_t i = 0; i < stops_.size(); ++i) {
        const wxPoint at = MarkerPoint(stops_[i].ratio);
        const wxPoint marker[] = {{at.x, strip.GetBottom() + 1},
                                  {at.x - kMarkerReach + 1, strip.GetBottom() + kMarkerHeight},
                                  {at.x + kMarkerReach - 1, strip.GetBottom() + kMarkerHeight}};
        dc.SetPen(wxPen(i == selected_ ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : *wxBLACK,
                        i == selected_ ? 2 : 1));
        dc.SetBrush(wxBrush(Opaque(stops_[i].color)));
        dc.DrawPolygon(3, marker);
    }
}

void GradientStopsBar::OnLeftDown(wxMouseEvent& event)
{
    if (stops_.empty()) return;
    // The nearest marker within reach, else a new stop.
    int best = kMarkerReach + 1;
    size_t hit = stops_.size();
    for (size_t i = 0; i < stops_.size(); ++i) {
        const int distance = std::abs(MarkerPoint(stops_[i].ratio).x - event.GetX());
        // `best` starts one above the reach, so a marker exactly 6 pixels away still counts. On a
        // tie the earlier stop wins.
        if (distance < best) {
            best = distance;
            hit = i;
        }
    }
    if (hit == stops_.size()) {
        const int32_t added = AddGradientStop(stops_, RatioAt(event.GetX()));
        // A negative index means no stop was added, so neither a selection nor a drag starts.
        if (added < 0) return;
        selected_ = size_t(added);
        // A new stop is reported at once, before its selection; the release reports again only if
        // it was then dragged.
        Send(EVT_GRADIENT_STOPS_CHANGED);
    } else if (hit != selected_) {
        selected_ = hit;
    }
    // Also sent when the press hits the marker already selected.
    Send(EVT_GRADIENT_STOP_SELECTED);
    dragging_ = true;
    moved_ = false;
    CaptureMouse();
    Refresh(false);
}

void GradientStopsBar::OnMotion(wxMouseEvent& event)
{
    if (!dragging_ || !event.LeftIsDown()) return;
    const int32_t ratio = RatioAt(event.GetX());
    if (ratio == stops_[selected_].ratio) return;
    // The stop's index can change as it moves, so the returned one is kept for the drag to stay on
    // the same stop.
    selected_ = size_t(MoveGradientStop(stops_, selected_, ratio));
    moved_ = true;
    Refresh(false);
}

void GradientStopsBar::OnLeftUp(wxMouseEvent&)
{
    // The capture is given up before the event goes out, so handlers do not run with the mouse
    // still captured.
    if (HasCapture()) ReleaseMouse();
    if (!dragging_) return;
    dragging_ = false;
    if (moved_) Send(EVT_GRADIENT_STOPS_CHANGED);
}

// Handlers run before this returns, and they get the selected index as the event's int.
void GradientStopsBar::Send(const wxEventType& type)
{
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(int(selected_));
    ProcessWindowEvent(event);
}

} // namespace kvx
