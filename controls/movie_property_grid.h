// The grid of a movie's properties: a wxPropertyGrid in the program's own
// font with light grey lines and margin, and a colour property that only
// shows its colour (its button opens nothing: the colours shown are the
// movie's, changed elsewhere).
#pragma once

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>

namespace kvx {

class MoviePropertyGrid : public wxPropertyGrid {
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    // The font of every row; the bold rows follow it.
    void SetGridFont(const wxFont& font);
};

class ShownColourProperty : public wxColourProperty {
public:
    ShownColourProperty(const wxString& label, const wxString& name, const wxColour& colour);

protected:
    bool OnEvent(wxPropertyGrid* grid, wxWindow* primary, wxEvent& event) override;
};

} // namespace kvx
