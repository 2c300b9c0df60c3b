/*
 * Draws the swatch grid and keeps one selected cell, using the cell arithmetic and palette of the
 * swatch namespace. Mouse events go through OnMouse() to HitTest(), which changes the selection,
 * repaints and notifies the parent. Setting the colour from code goes through SetSelectedColor()
 * and sends no event.
 */
#include "controls/colour_swatch.h"

#include "controls/colour_pickers.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace kvx {

namespace {

wxColour FromRgb(int32_t colour) { return wxColour((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF); }

} // namespace

bool Swatch::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_CROSS));
    Bind(wxEVT_PAINT, &Swatch::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &Swatch::OnMouse, this);
    Bind(wxEVT_MOTION, &Swatch::OnMouse, this);
    return true;
}

void Swatch::SetSelectedColor(int32_t colour)
{
    // The same colour can stand in several cells; returning here keeps the user's cell instead of
    // jumping to the first match. A colour absent from the palette clears the selection.
    if (!selected_.IsNone() && colour == GetSelectedColor()) return;
    selected_ = swatch::CellOfColour(colour);
    Refresh(false);
}

void Swatch::FitToCells() { SetSize(swatch::FitToCells(GetSize())); }

void Swatch::HitTest(const wxPoint& point)
{
    const swatch::Cell cell = swatch::CellAt(point, GetClientSize());
    // The spacer row leaves the old selection in place, and moving within one cell does not send
    // repeated events.
    if (cell.IsNone() || cell == selected_) return;
    selected_ = cell;
    Refresh(false);
    wxCommandEvent changed(EVT_COLOUR_PICKER_CHANGED, GetId());
    changed.SetEventObject(this);
    ProcessWindowEvent(changed);
}

void Swatch::OnMouse(wxMouseEvent& event)
{
    if (event.GetEventType() == wxEVT_LEFT_DOWN || hoverSelects_ || event.LeftIsDown()) HitTest(event.GetPosition());
    event.Skip();
}

void Swatch::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int cw = size.x / swatch::kColumns, ch = size.y / swatch::kRows;
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    // The black areas show through as grid lines between the cells. The spacer row between them
    // keeps the window's background.
    dc.DrawRectangle(0, 0, swatch::kColumns * cw + 1, 12 * ch + 1);
    dc.DrawRectangle(0, 13 * ch, swatch::kColumns * cw + 1, 2 * ch + 1);
    for (int row = 0; row < swatch::kRows; ++row) {
        if (row == swatch::kSpacerRow) continue;
        for (int column = 0; column < swatch::kColumns; ++column) {
            dc.SetBrush(wxBrush(FromRgb(swatch::ColourAt({column, row}))));
            // One pixel smaller than its pitch: with cw = 10, column 0 fills pixels 1 to 9, pixel
            // 10 stays black and column 1 starts at 11.
            dc.DrawRectangle(1 + column * cw, 1 + row * ch, cw - 1, ch - 1);
        }
    }
    if (!selected_.IsNone()) {
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // One pixel larger than the pitch, so the white outline lies on the grid lines on all four
        // sides and leaves the colour uncovered.
        dc.DrawRectangle(selected_.column * cw, selected_.row * ch, cw + 1, ch + 1);
    }
}

} // namespace kvx
