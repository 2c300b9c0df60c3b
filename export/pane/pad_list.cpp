#include "export/pane/pad_list.h"

#include "explorer/core/batch_collect.h"

#include <wx/artprov.h>
#include <wx/dc.h>
#include <wx/settings.h>

CPadList::CPadList(wxWindow* parent, int id, kvx::BatchExportList& list)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxLB_MULTIPLE), list_(list)
{
    icon_ = wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, FromDIP(wxSize(16, 16)));
    Bind(wxEVT_LEFT_DOWN, &CPadList::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CPadList::OnMotion, this);
    Bind(wxEVT_LISTBOX, &CPadList::OnSelectionChanged, this);
    Reload();
}

void CPadList::Reload()
{
    // The list's change came from this control's own selection.
    if (reloading_) return;
    reloading_ = true;
    SetItemCount(list_.Items().size());
    DeselectAll();
    for (int index : list_.Selection()) Select(size_t(index));
    if (!list_.Selection().empty()) DoSetCurrent(list_.Selection().back());
    reloading_ = false;
    Refresh();
}

int CPadList::GetCaret() const
{
    for (size_t i = 0; i < GetItemCount(); ++i)
        if (IsCurrent(i)) return int(i);
    return wxNOT_FOUND;
}

wxCoord CPadList::OnMeasureItem(size_t) const
{
    return std::max(int(icon_.GetLogicalHeight()), GetCharHeight()) + FromDIP(6);
}

wxRect CPadList::DeleteButtonRect(size_t item) const
{
    const wxRect line = GetItemRect(item);
    const int side = line.height - FromDIP(6);
    return {line.GetRight() - side - FromDIP(3), line.y + FromDIP(3), side, side};
}

void CPadList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t item) const
{
    if (item >= list_.Items().size()) return;
    const int gap = FromDIP(3);
    dc.DrawBitmap(icon_, rect.x + gap, rect.y + (rect.height - int(icon_.GetLogicalHeight())) / 2, true);
    const int side = rect.height - FromDIP(6);
    const wxRect button(rect.GetRight() - side - gap, rect.y + gap, side, side);
    const int textLeft = rect.x + int(icon_.GetLogicalWidth()) + 2 * gap;
    dc.SetTextForeground(wxSystemSettings::GetColour(IsSelected(item) ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_LISTBOXTEXT));
    dc.SetClippingRegion(textLeft, rect.y, std::max(0, button.x - gap - textLeft), rect.height);
    dc.DrawText(wxString::FromUTF8(list_.Items()[item]), textLeft, rect.y + (rect.height - dc.GetCharHeight()) / 2);
    dc.DestroyClippingRegion();
    // The item's own delete button: a cross in a frame.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(button);
    const wxRect cross = wxRect(button).Deflate(side / 4);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT), FromDIP(2)));
    dc.DrawLine(cross.GetTopLeft(), cross.GetBottomRight() + wxPoint(1, 1));
    dc.DrawLine(cross.GetTopRight() + wxPoint(1, 0), cross.GetBottomLeft() + wxPoint(0, 1));
}

void CPadList::OnLeftDown(wxMouseEvent& event)
{
    const int item = VirtualHitTest(event.GetY());
    if (item == wxNOT_FOUND || !DeleteButtonRect(size_t(item)).Contains(event.GetPosition())) {
        event.Skip();
        return;
    }
    const std::string path = list_.Items()[size_t(item)];
    list_.RemoveItem(size_t(item));
    if (onDeleted) onDeleted(path);
}

void CPadList::OnMotion(wxMouseEvent& event)
{
    const int item = VirtualHitTest(event.GetY());
    const wxString tip = item == wxNOT_FOUND ? wxString() : wxString::FromUTF8(list_.Items()[size_t(item)]);
    if (GetToolTipText() != tip) SetToolTip(tip);
    event.Skip();
}

// The user's selection becomes the list's.
void CPadList::OnSelectionChanged(wxCommandEvent& event)
{
    if (reloading_) return;
    reloading_ = true;
    list_.ClearSelection();
    for (size_t i = 0; i < GetItemCount(); ++i)
        if (IsSelected(i)) list_.Select(int(i));
    reloading_ = false;
    event.Skip();
}
