// A report list whose rows the user copies: Ctrl+C copies the selected rows
// (cells joined by ", ", each row ended by CR LF), Ctrl+A selects every row,
// and a context menu offers both.
#pragma once

#include <wx/listctrl.h>

namespace kvx {

class CInfoListCtrl : public wxListCtrl {
public:
    bool Create(wxWindow* parent, wxWindowID id);

    // The text Ctrl+C puts on the clipboard.
    wxString SelectedRowsText() const;
    void CopySelectedRows() const;
    void SelectAllRows();

private:
    void OnKey(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
};

} // namespace kvx
