/*
 * Keeps a popup just large enough for one content window and paints the raised edge around it.
 * SetContent, SetBorder and Show all lead to Relayout, which reads the content's current size, so
 * content that resizes itself is followed only at the next such call.
 */
#include "controls/tray_window.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace kvx {

TrayWindow::TrayWindow(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    Bind(wxEVT_PAINT, &TrayWindow::OnPaint, this);
}

void TrayWindow::SetContent(wxWindow* content)
{
    content_ = content;
    Relayout();
}

void TrayWindow::SetBorder(int width)
{
    border_ = width;
    Relayout();
}

void TrayWindow::Relayout()
{
    if (!content_) return;
    // The extra 2 keeps the content off the edge that OnPaint draws. With a border of 3, content
    // of 100 by 40 sits at (5, 5) in a tray of 110 by 50.
    const int inset = border_ + 2;
    const wxSize size = content_->GetSize();
    SetSize(size.x + 2 * inset, size.y + 2 * inset);
    content_->Move(inset, inset);
}

bool TrayWindow::Show(bool show)
{
    if (show) Relayout();
    const bool changed = wxPopupWindow::Show(show);
    if (content_) content_->Show(show);
    // Reports the popup's own change only, not the content's.
    return changed;
}

void TrayWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(wxRect(size));
    // A raised edge: light top and left, dark bottom and right, two pixels each.
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour mid = wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    const int r = size.x - 1, b = size.y - 1;
    dc.SetPen(wxPen(mid));
    dc.DrawLine(0, b, 0, 0);
    dc.DrawLine(0, 0, r, 0);
    dc.SetPen(wxPen(dark));
    dc.DrawLine(r, 0, r, b);
    // DrawLine leaves out its end point, so the line runs to -1 to reach column 0; the dark edge
    // thus takes the bottom left corner from the lighter one.
    dc.DrawLine(r, b, -1, b);
    dc.SetPen(wxPen(light));
    dc.DrawLine(1, b - 1, 1, 1);
    dc.DrawLine(1, 1, r - 1, 1);
    dc.SetPen(wxPen(shadow));
    dc.DrawLine(r - 1, 1, r - 1, b - 1);
    dc.DrawLine(r - 1, b - 1, 0, b - 1);
}

} // namespace kvx
