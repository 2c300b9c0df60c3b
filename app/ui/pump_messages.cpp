#include "app/ui/pump_messages.h"

#include <wx/app.h>
#include <wx/utils.h>

void PumpWaitingMessages(wxWindow* progressDialog)
{
    if (!wxTheApp) return;
    wxWindowDisabler disabler(progressDialog);
    wxTheApp->Yield(true);
}
