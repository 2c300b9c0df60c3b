#include "appui/kx_dialog.h"

#include "appui/online_help.h"
#include "appui/window_translation.h"

#include <wx/sizer.h>

namespace kvx {

KxDialog::KxDialog(wxWindow* parent, const wxString& title, long style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style)
{
    Bind(wxEVT_INIT_DIALOG, &KxDialog::OnInitDialog, this);
    // F1 opens the manual's page of this dialog (or of its page shown).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers())
            kvx::OpenHelpFromFocus(FindFocus() ? FindFocus() : this);
        else
            event.Skip();
    });
}

void KxDialog::LayoutDialog()
{
    if (GetSizer()) GetSizer()->SetSizeHints(this);
}

void KxDialog::OnInitDialog(wxInitDialogEvent&)
{
    // A failed transfer still opens the dialog: the user sees what could be filled.
    TransferDataToWindow();
    InitControls();
    TranslateWindow(this);
    LayoutDialog();
    CentreOnParent();
}

} // namespace kvx
