// The quick-open box (a control of the tool bar): a path to type, or to pick from the paths opened
// through it before (the "HstRcd" history, oldest first), and its Go
// button. The main window carries out Go (106) and the picking (108).
#pragma once

#include <wx/control.h>

class wxComboBox;

namespace kvx {

class CQuickOpenBox : public wxControl {
public:
    // `goId` names the Go button and the Enter key, `listId` the list.
    bool Create(wxWindow* parent, int goId, int listId);
    void FillFromHistory();

    wxComboBox* GetCombo() const { return combo_; }
    // The edit field's text.
    wxString GetText() const;
    void ShowText(const wxString& text);
    // The text of the item picked from the list.
    wxString GetCurrentItemText() const;
    // Adds the text as the newest item unless it is there, and selects it.
    void InsertAndSelect(const wxString& text);
    void RemoveFirstItem();
    void RemoveItem(const wxString& text);

    // The last item the selection handler took.
    wxString lastPicked;

private:
    wxComboBox* combo_ = nullptr;
};

} // namespace kvx
