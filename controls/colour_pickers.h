// The hue strip (all hues along its width) and the saturation/brightness
// square (for one hue: saturation falls to the right, brightness
// downward), each with a marker at its value. A press or drag sets the value
// from the pointer, the pixel past the far edge included, and tells the
// parent (EVT_COLOUR_PICKER_CHANGED) on every update.
#pragma once

#include "controls/colour_picking.h"

#include <wx/control.h>

namespace kvx {

wxDECLARE_EVENT(EVT_COLOUR_PICKER_CHANGED, wxCommandEvent);

// Press, drag and release with the mouse captured; shared by the pickers.
class ColourPickerBase : public wxControl {
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    bool IsTracking() const { return tracking_; }

protected:
    virtual void UpdateFromPoint(const wxPoint& point) = 0;
    virtual void Draw(wxDC& dc) = 0;
    void NotifyChanged();
    wxSize DoGetBestSize() const override { return GetSize(); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    bool tracking_ = false;
};

class HueStrip : public ColourPickerBase {
public:
    int GetHue() const { return hue_; }
    void SetHue(int hue);

protected:
    void UpdateFromPoint(const wxPoint& point) override;
    void Draw(wxDC& dc) override;

private:
    int hue_ = 0;
};

class SVSquare : public ColourPickerBase {
public:
    int GetHue() const { return hue_; }
    int GetSaturation() const { return sv_.saturation; }
    int GetValue() const { return sv_.value; }
    void SetHue(int hue, bool repaint = true);
    void SetSaturation(int saturation, bool repaint = true);
    void SetValue(int value, bool repaint = true);

protected:
    void UpdateFromPoint(const wxPoint& point) override;
    void Draw(wxDC& dc) override;

private:
    int hue_ = 0;
    SaturationValue sv_;
};

// The marker: four short bars around the point, leaving its colour visible.
void DrawPickerMarker(wxDC& dc, const wxPoint& at);

} // namespace kvx
