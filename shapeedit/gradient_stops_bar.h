// The style editor's gradient strip: the gradient drawn over a
// checkerboard with a marker under each stop. A press on a marker selects
// that stop and a drag moves it along; a press elsewhere on the strip adds a
// stop there. The parent hears EVT_GRADIENT_STOPS_CHANGED when the stops
// changed (at the release of a drag) and EVT_GRADIENT_STOP_SELECTED when
// another stop was selected.
#pragma once

#include "modify/shapeedit/shape_tools.h"

#include <vector>

#include <wx/control.h>

namespace kvx {

wxDECLARE_EVENT(EVT_GRADIENT_STOPS_CHANGED, wxCommandEvent);
wxDECLARE_EVENT(EVT_GRADIENT_STOP_SELECTED, wxCommandEvent);

class GradientStopsBar : public wxControl {
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    void SetStops(const std::vector<GradientStop>& stops, size_t selected);
    const std::vector<GradientStop>& Stops() const { return stops_; }
    size_t Selected() const { return selected_; }

    // The client point over a ratio, at the markers' height.
    wxPoint MarkerPoint(int32_t ratio) const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    int32_t RatioAt(int x) const;
    wxRect StripRect() const;
    void Send(const wxEventType& type);

    std::vector<GradientStop> stops_;
    size_t selected_ = 0;
    bool dragging_ = false;
    bool moved_ = false;
};

} // namespace kvx
