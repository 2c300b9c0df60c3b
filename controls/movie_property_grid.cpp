#include "controls/movie_property_grid.h"

namespace kvx {

namespace {

const wxColour kGridGrey(240, 240, 240);

} // namespace

bool MoviePropertyGrid::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxPropertyGrid::Create(parent, id, pos, size, wxPG_SPLITTER_AUTO_CENTER)) return false;
    SetLineColour(kGridGrey);
    SetMarginColour(kGridGrey);
    SetCaptionBackgroundColour(kGridGrey);
    return true;
}

void MoviePropertyGrid::SetGridFont(const wxFont& font)
{
    if (!font.IsOk()) return;
    // wxPropertyGrid rebuilds its bold font and margins from the font it is given.
    SetFont(font);
    Refresh(false);
}

ShownColourProperty::ShownColourProperty(const wxString& label, const wxString& name, const wxColour& colour)
    : wxColourProperty(label, name, colour)
{
    // No text to type a colour into either: the row only shows the movie's.
    ChangeFlag(wxPG_PROP_NOEDITOR, true);
}

bool ShownColourProperty::OnEvent(wxPropertyGrid* grid, wxWindow* primary, wxEvent& event)
{
    // The button of the row opens no colour dialog.
    if (event.GetEventType() == wxEVT_BUTTON) return false;
    return wxColourProperty::OnEvent(grid, primary, event);
}

} // namespace kvx
