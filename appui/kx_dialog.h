// The base of the program's own dialogs: when it opens it fills its controls,
// puts the current language's texts into them and then fits itself to them.
#pragma once

#include <wx/dialog.h>

namespace kvx {

class KxDialog : public wxDialog {
public:
    KxDialog(wxWindow* parent, const wxString& title, long style = wxDEFAULT_DIALOG_STYLE);

protected:
    // Fills the controls, after the data transfer and before the translation.
    virtual void InitControls() {}
    // Sizes the dialog to its translated texts; the default fits the sizer.
    virtual void LayoutDialog();

private:
    // Centres the dialog on the main window it belongs to, kept on the screen.
    void CentreOnOwner();
    void OnInitDialog(wxInitDialogEvent& event);
};

} // namespace kvx
