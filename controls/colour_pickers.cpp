/*
 * Implements the mouse handling and painting shared by the hue strip and the saturation/brightness
 * square. The base class turns a press or drag into UpdateFromPoint(), which stores the new value
 * and notifies the parent, and calls Draw() for painting. The setters change the value without
 * sending an event, so a parent can set one picker from another's event without a loop.
 */
#include "controls/colour_pickers.h"

#include "controls/bitmap_drawing.h"
#include "controls/colour_math.h"
#include "controls/pixel_buffer.h"

#include <algorithm>
#include <wx/dcbuffer.h>

namespace kvx {

wxDEFINE_EVENT(EVT_COLOUR_PICKER_CHANGED, wxCommandEvent);

bool ColourPickerBase::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ColourPickerBase::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &ColourPickerBase::OnMouse, this);
    Bind(wxEVT_MOTION, &ColourPickerBase::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &ColourPickerBase::OnMouse, this);
    // Losing the capture ends the drag like a release, but keeps the last value; the parent is
    // told so that it can see IsTracking() turn false.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        tracking_ = false;
        NotifyChanged();
    });
    return true;
}

void ColourPickerBase::NotifyChanged()
{
    wxCommandEvent changed(EVT_COLOUR_PICKER_CHANGED, GetId());
    changed.SetEventObject(this);
    ProcessWindowEvent(changed);
}

void ColourPickerBase::OnMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        if (!HasCapture()) CaptureMouse();
        tracking_ = true;
        UpdateFromPoint(event.GetPosition());
        Refresh(false);
    } else if (type == wxEVT_MOTION && tracking_) {
        UpdateFromPoint(event.GetPosition());
        Refresh(false);
    } else if (type == wxEVT_LEFT_UP && tracking_) {
        // Cleared before the final notification, so a handler that asks IsTracking() can tell the
        // end of a drag from the updates during it.
        tracking_ = false;
        if (HasCapture()) ReleaseMouse();
        Refresh(false);
        NotifyChanged();
    }
}

void ColourPickerBase::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    Draw(dc);
}

void DrawPickerMarker(wxDC& dc, const wxPoint& at)
{
    const int x = at.x, y = at.y;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    // Each white bar is 5 by 3 pixels and gets a 3-pixel black line in its middle, because
    // DrawLine leaves out its end point. The white rim keeps the marker visible on dark and light
    // colours alike.
    dc.DrawRectangle(x - 8, y - 1, 5, 3);
    dc.DrawRectangle(x + 4, y - 1, 5, 3);
    dc.DrawRectangle(x - 1, y - 8, 3, 5);
    dc.DrawRectangle(x - 1, y + 4, 3, 5);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(x - 7, y, x - 4, y);
    dc.DrawLine(x + 5, y, x + 8, y);
    dc.DrawLine(x, y - 7, x, y - 4);
    dc.DrawLine(x, y + 5, x, y + 8);
}

void HueStrip::SetHue(int hue)
{
    hue_ = std::clamp(hue, 0, 360);
    Refresh(false);
    // Paints at once instead of waiting for the next paint event.
    Update();
}

void HueStrip::UpdateFromPoint(const wxPoint& point)
{
    hue_ = HueFromPosition(point.x, GetClientSize().x);
    NotifyChanged();
}

void HueStrip::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    // An unlaid-out strip can have no width; the test avoids dividing by it.
    const double step = size.x > 0 ? 360.0 / size.x : 0;
    double hue = 0;
    for (int i = 0; i < size.x; ++i) {
        // Stepping before drawing makes the last column reach about 360, the red that closes the
        // circle. A 180-pixel strip runs from 2 to 360.
        hue += step;
        dc.SetPen(wxPen(ToWxColour(HsbToRgb({int(hue), 255, 255}))));
        dc.DrawLine(i, 0, i, size.y);
    }
    DrawPickerMarker(dc, wxPoint(HueMarkerPosition(hue_, size.x), size.y / 2));
}

// Pass repaint as false when several values change together, and let the last setter repaint.
void SVSquare::SetHue(int hue, bool repaint)
{
    hue_ = std::clamp(hue, 0, 360);
    if (repaint) Refresh(false);
}

void SVSquare::SetSaturation(int saturation, bool repaint)
{
    sv_.saturation = std::clamp(saturation, 0, 255);
    if (repaint) Refresh(false);
}

void SVSquare::SetValue(int value, bool repaint)
{
    sv_.value = std::clamp(value, 0, 255);
    if (repaint) Refresh(false);
}

void SVSquare::UpdateFromPoint(const wxPoint& point)
{
    sv_ = SaturationValueFromPoint(point, GetClientSize());
    NotifyChanged();
}

void SVSquare::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    PixelBuffer square;
    if (square.Create(size.x, size.y)) {
        const double sx = 255.0 / size.x, sy = 255.0 / size.y;
        for (int k = 0; k < size.y; ++k) {
            // k = 0 is the brightest row. With 128 rows sy is about 1.99, so value runs from 253
            // at k = 0 down to 0 at k = 127.
            const int value = int(255 - (k + 1) * sy);
            for (int j = 0; j < size.x; ++j) {
                const RgbColour rgb = HsbToRgb({hue_, int(255 - (j + 1) * sx), value});
                uint8_t* p = square.Pixel(j, size.y - 1 - k);
                // The pixel bytes are in blue, green, red order.
                p[0] = uint8_t(rgb.b);
                p[1] = uint8_t(rgb.g);
                p[2] = uint8_t(rgb.r);
            }
        }
        DrawPixelBuffer(dc, square, 0, 0, size.x, size.y);
    }
    DrawPickerMarker(dc, SaturationValueMarker(sv_, size));
}

} // namespace kvx
