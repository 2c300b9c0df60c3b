/*
 * Paints a window-coloured pane with its caption in enlarged bold grey text and an optional note
 * below, repainting when the note changes.
 */
#include "app/shell/placeholder_pane.h"

#include <wx/dc.h>
#include <wx/settings.h>

namespace kvx {

void PlaceholderPane::SetNote(const wxString& note)
{
    note_ = note;
    Refresh();
}

void PlaceholderPane::DrawPane(wxDC& dc)
{
    const wxRect client = GetClientRect();
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(client);

    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    wxFont font = GetFont();
    dc.SetFont(font.Bold().Scaled(1.3f));
    // GetCharHeight measures the font now set in the dc, so the bold font must be selected first;
    // the note's position follows from this height.
    const wxRect title(client.x, client.y + FromDIP(16), client.width, dc.GetCharHeight());
    dc.DrawLabel(Caption(), title, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
    if (note_.empty()) return;
    dc.SetFont(font);
    const wxRect note(client.x + FromDIP(8), title.GetBottom() + FromDIP(12), client.width - FromDIP(16),
                      client.height);
    dc.DrawLabel(note_, note, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
}

} // namespace kvx
