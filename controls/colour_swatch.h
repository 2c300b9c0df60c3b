// The colour grid: 19 by 15 cells of fixed colours, a spacer row and two
// rows of the user's custom colours. Moving over it (or only dragging, with
// hover selection off) selects the cell under the pointer and tells the
// parent (EVT_COLOUR_PICKER_CHANGED).
#pragma once

#include "controls/colour_picking.h"

#include <wx/control.h>

namespace kvx {

class Swatch : public wxControl {
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // The selected cell's colour, -1 with none.
    int32_t GetSelectedColor() const { return swatch::ColourAt(selected_); }
    void SetSelectedColor(int32_t colour);
    swatch::Cell GetSelectedCell() const { return selected_; }
    void SetMode(bool hoverSelects) { hoverSelects_ = hoverSelects; }
    // Resizes the window to whole cells.
    void FitToCells();
    void HitTest(const wxPoint& point);

protected:
    wxSize DoGetBestSize() const override { return GetSize(); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    swatch::Cell selected_;
    bool hoverSelects_ = true;
};

} // namespace kvx
