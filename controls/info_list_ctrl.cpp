#include "controls/info_list_ctrl.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>

namespace kvx {

bool CInfoListCtrl::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxListCtrl::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_HRULES | wxLC_VRULES))
        return false;
    Bind(wxEVT_KEY_DOWN, &CInfoListCtrl::OnKey, this);
    Bind(wxEVT_CONTEXT_MENU, &CInfoListCtrl::OnContextMenu, this);
    return true;
}

wxString CInfoListCtrl::SelectedRowsText() const
{
    wxString text;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        for (int column = 0; column < GetColumnCount(); ++column) {
            if (column != 0) text += ", ";
            text += GetItemText(row, column);
        }
        text += "\r\n";
    }
    return text;
}

void CInfoListCtrl::CopySelectedRows() const
{
    const wxString text = SelectedRowsText();
    if (text.empty() || !wxTheClipboard->Open()) return;
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

void CInfoListCtrl::SelectAllRows()
{
    for (long row = 0; row < GetItemCount(); ++row) SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void CInfoListCtrl::OnKey(wxKeyEvent& event)
{
    if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'C') CopySelectedRows();
    else if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'A') SelectAllRows();
    else event.Skip();
}

void CInfoListCtrl::OnContextMenu(wxContextMenuEvent&)
{
    wxMenu menu;
    menu.Append(wxID_COPY, "Copy\tCtrl+C");
    menu.Append(wxID_SELECTALL, "Select All\tCtrl+A");
    menu.Enable(wxID_COPY, GetSelectedItemCount() > 0);
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen == wxID_COPY) CopySelectedRows();
    else if (chosen == wxID_SELECTALL) SelectAllRows();
}

} // namespace kvx
