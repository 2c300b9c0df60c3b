#include "appui/kx_dialog.h"

#include "appui/online_help.h"
#include "appui/window_translation.h"

#include <algorithm>
#include <wx/display.h>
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
    CentreOnOwner();
    // The focus may have been on a control disabled as the dialog filled
    // itself: keys such as Escape would then reach nothing.
    wxWindow* focus = FindFocus();
    if (!focus || !focus->IsEnabled() || wxGetTopLevelParent(focus) != this) SetFocus();
}

void KxDialog::CentreOnOwner()
{
    // Opened from a pane (the export pane at the window's edge) or with no
    // parent, the dialog stands in the middle of the main window all the same.
    wxWindow* owner = GetParentForModalDialog();
    if (!owner) {
        CentreOnParent();
        return;
    }
    const wxRect area = owner->GetScreenRect();
    const wxSize size = GetSize();
    const wxRect screen = wxDisplay(owner).GetClientArea();
    // On the owner's screen, the top-left corner first when it is too small.
    const auto within = [](int place, int low, int room, int extent) {
        return std::max(low, std::min(place, low + room - extent));
    };
    Move(within(area.x + (area.width - size.x) / 2, screen.x, screen.width, size.x),
         within(area.y + (area.height - size.y) / 2, screen.y, screen.height, size.y));
}

} // namespace kvx
