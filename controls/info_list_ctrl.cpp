/*
 * Turns the selected rows of a report list into text for the clipboard. Keyboard shortcuts and the
 * context menu lead to the same two actions, CopySelectedRows and SelectAllRows, so a change to
 * either action reaches both routes.
 */
#include "controls/info_list_ctrl.h"

#include "appui/window_translation.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/utils.h>

namespace kvx {

bool CInfoListCtrl::Create(wxWindow* parent, wxWindowID id, long extraStyle)
{
    if (!wxListCtrl::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | extraStyle))
        return false;
    Bind(wxEVT_KEY_DOWN, &CInfoListCtrl::OnKey, this);
    Bind(wxEVT_CONTEXT_MENU, &CInfoListCtrl::OnContextMenu, this);
    return true;
}

// The search starts at -1 to include row 0 and ends when it returns -1. Cells "a", "" and "c" give
// "a, c"; the first column is added even when empty.
wxString CInfoListCtrl::SelectedRowsText() const
{
    wxString text;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        text += GetItemText(row, 0);
        for (int column = 1; column < GetColumnCount(); ++column) {
            const wxString cell = GetItemText(row, column);
            if (!cell.empty()) text += ", " + cell;
        }
        text += "\r\n";
    }
    return text;
}

void CInfoListCtrl::CopySelectedRows() const
{
    wxBusyCursor busy;
    const wxString text = SelectedRowsText();
    // An empty selection returns before the clipboard is opened, so its present content survives.
    if (text.empty() || !wxTheClipboard->Open()) return;
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

void CInfoListCtrl::SelectAllRows()
{
    // A virtual list selects its rows at once, however many.
    if (IsVirtual()) {
        SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        return;
    }
    for (long row = 0; row < GetItemCount(); ++row) SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void CInfoListCtrl::OnKey(wxKeyEvent& event)
{
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+C is passed on. Skipping other keys keeps
    // the list's own navigation working.
    if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'C') CopySelectedRows();
    else if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'A') SelectAllRows();
    else event.Skip();
}

// The enabled states are a snapshot of the selection and row count, so the menu is built anew for
// each opening.
std::unique_ptr<wxMenu> CInfoListCtrl::CreateContextMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(wxID_COPY, "&Copy\tCtrl+C");
    menu->AppendSeparator();
    menu->Append(wxID_SELECTALL, "Select &All\tCtrl+A");
    menu->Enable(wxID_COPY, GetSelectedItemCount() > 0);
    menu->Enable(wxID_SELECTALL, GetItemCount() > 0);
    TranslateMenu(menu.get());
    return menu;
}

void CInfoListCtrl::OnContextMenu(wxContextMenuEvent& event)
{
    // From the menu key: at the list's top-left corner.
    const wxPoint at = event.GetPosition() == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(event.GetPosition());
    const std::unique_ptr<wxMenu> menu = CreateContextMenu();
    // Waits for the choice and returns it; a dismissed menu gives wxID_NONE, which matches neither
    // branch.
    const int chosen = GetPopupMenuSelectionFromUser(*menu, at);
    if (chosen == wxID_COPY) CopySelectedRows();
    else if (chosen == wxID_SELECTALL) SelectAllRows();
}

} // namespace kvx
