// A report list whose rows the user copies: Ctrl+C copies the selected rows
// (non-empty cells joined by ", ", each row ended by CR LF), Ctrl+A selects
// every row, and a context menu offers both.
#pragma once

#include <memory>
#include <wx/listctrl.h>

class wxMenu;

namespace kvx {

class CInfoListCtrl : public wxListCtrl {
public:
    // `extraStyle` may add wxLC_VIRTUAL: the rows then come from OnGetItemText.
    bool Create(wxWindow* parent, wxWindowID id, long extraStyle = 0);

    // The text Ctrl+C puts on the clipboard.
    wxString SelectedRowsText() const;
    void CopySelectedRows() const;
    void SelectAllRows();
    // The context menu, translated, its items greyed when they have nothing to act on.
    std::unique_ptr<wxMenu> CreateContextMenu() const;

private:
    void OnKey(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
};

} // namespace kvx
