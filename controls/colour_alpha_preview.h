// A colour shown with its opacity over a checkerboard of 6-pixel cells;
// "no colour" (-1) shows the bare checkerboard. A click tells the parent
// (wxEVT_BUTTON with the control's id).
#pragma once

#include <cstdint>
#include <wx/control.h>

namespace kvx {

class ColourAlphaPreview : public wxControl {
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    void SetColour(int32_t colour, int alpha);
    int32_t GetColour() const { return colour_; }
    int GetAlpha() const { return alpha_; }

protected:
    wxSize DoGetBestSize() const override { return GetSize(); }

private:
    void OnPaint(wxPaintEvent& event);

    int32_t colour_ = -1;
    int alpha_ = 255;
};

} // namespace kvx
