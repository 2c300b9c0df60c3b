/*
 * Draws a BatchExportList as rows and turns mouse clicks and caret moves into calls on it.
 * OnLeftDown replaces the base class's click handling, while key moves are made by wxVListBox and
 * arrive in OnCaretMoved as wxEVT_LISTBOX. Both end in ClickEntry, with clicking_ keeping a mouse
 * click from being applied twice. The class registers no change callback, so its owner must call
 * Reload when the list changes.
 */
#include "export/pane/pad_list.h"

#include "explorer/core/batch_collect.h"

#include <wx/artprov.h>
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>

// Single-selection mode: the control's own selection is only its caret.
namespace kvx {

CPadList::CPadList(wxWindow* parent, int id, kvx::BatchExportList& list)
    : wxVListBox(parent, id), list_(list)
{
    icon_ = wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, FromDIP(wxSize(16, 16)));
    // A row of the explorer list dropped here joins the list.
    SetName(kvx::kBatchListWindowName);
    Bind(wxEVT_LEFT_DOWN, &CPadList::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CPadList::OnMotion, this);
    Bind(wxEVT_LISTBOX, &CPadList::OnCaretMoved, this);
    Reload();
}

void CPadList::Reload()
{
    // The count is set first because DoSetCurrent needs a row the control already has.
    SetItemCount(list_.Items().size());
    if (!list_.Selection().empty()) DoSetCurrent(list_.Selection().back());
    Refresh();
}

int CPadList::GetCaret() const
{
    return GetSelection();
}

wxCoord CPadList::OnMeasureItem(size_t) const
{
    // The extra 6 leaves 3 above and below the content: at 100% scaling, a 16 pixel icon with
    // lower text gives a row of 22.
    return std::max(int(icon_.GetLogicalHeight()), GetCharHeight()) + FromDIP(6);
}

wxRect CPadList::DeleteButtonRect(size_t item) const
{
    const wxRect line = GetItemRect(item);
    // A 22 pixel row at 100% scaling gives a 16 pixel square, 3 pixels from the top and right
    // edges.
    const int side = line.height - FromDIP(6);
    return {line.GetRight() - side - FromDIP(3), line.y + FromDIP(3), side, side};
}

void CPadList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t item) const
{
    // The control's row count changes only in Reload, so a paint before it could ask for an entry
    // already removed.
    if (item >= list_.Items().size()) return;
    const int gap = FromDIP(3);
    dc.DrawBitmap(icon_, rect.x + gap, rect.y + (rect.height - int(icon_.GetLogicalHeight())) / 2, true);
    const int side = rect.height - FromDIP(6);
    // The same geometry as DeleteButtonRect; change both together, or clicks miss the drawn
    // button.
    const wxRect button(rect.GetRight() - side - gap, rect.y + gap, side, side);
    const int textLeft = rect.x + int(icon_.GetLogicalWidth()) + 2 * gap;
    dc.SetTextForeground(wxSystemSettings::GetColour(list_.IsSelected(item) ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_LISTBOXTEXT));
    // Long paths are cut off before the button. In a very narrow pane the width would turn
    // negative, hence the lower bound of 0.
    dc.SetClippingRegion(textLeft, rect.y, std::max(0, button.x - gap - textLeft), rect.height);
    dc.DrawText(wxString::FromUTF8(list_.Items()[item]), textLeft, rect.y + (rect.height - dc.GetCharHeight()) / 2);
    dc.DestroyClippingRegion();
    // The item's own delete button: a cross in a frame.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(button);
    const wxRect cross = wxRect(button).Deflate(side / 4);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT), FromDIP(2)));
    // wxRect's corners are the last pixels inside it, so the offsets make the diagonals mirror
    // each other: an 8 by 8 box at the origin gets (0,0)-(8,8) and (8,0)-(0,8).
    dc.DrawLine(cross.GetTopLeft(), cross.GetBottomRight() + wxPoint(1, 1));
    dc.DrawLine(cross.GetTopRight() + wxPoint(1, 0), cross.GetBottomLeft() + wxPoint(0, 1));
}

void CPadList::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t item) const
{
    if (!list_.IsSelected(item)) return;
    int flags = wxCONTROL_SELECTED;
    if (HasFocus()) flags |= wxCONTROL_FOCUSED;
    if (IsCurrent(item)) flags |= wxCONTROL_CURRENT;
    wxRendererNative::Get().DrawItemSelectionRect(const_cast<CPadList*>(this), dc, rect, flags);
}

void CPadList::OnLeftDown(wxMouseEvent& event)
{
    // The event is not skipped, so default handling does not set the focus.
    SetFocus();
    const int item = VirtualHitTest(event.GetY());
    if (item == wxNOT_FOUND) return;
    if (DeleteButtonRect(size_t(item)).Contains(event.GetPosition())) {
        list_.RemoveItem(size_t(item));
        return;
    }
    // SendSelectedEvent runs the wxEVT_LISTBOX handlers before it returns. Without the flag,
    // OnCaretMoved would follow a Ctrl or Shift click with a plain one and lose the extended
    // selection.
    clicking_ = true;
    list_.ClickEntry(size_t(item), event.ControlDown(), event.ShiftDown());
    DoSetCurrent(item);
    SendSelectedEvent();
    clicking_ = false;
}

void CPadList::OnMotion(wxMouseEvent& event)
{
    const int item = VirtualHitTest(event.GetY());
    const wxString tip = item == wxNOT_FOUND ? wxString() : wxString::FromUTF8(list_.Items()[size_t(item)]);
    // Motion events come in quick succession; the tooltip is replaced only when the text differs.
    if (GetToolTipText() != tip) SetToolTip(tip);
    event.Skip();
}

// The keys move the caret in the control; the entry under it becomes the
// list's selection, as a plain click would make it.
void CPadList::OnCaretMoved(wxCommandEvent& event)
{
    const int caret = GetCaret();
    if (!clicking_ && caret != wxNOT_FOUND) list_.ClickEntry(size_t(caret), false, false);
    event.Skip();
}

} // namespace kvx
