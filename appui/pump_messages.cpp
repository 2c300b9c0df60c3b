/*
 * Runs waiting events in the middle of long work, and tells callers when an outside request has to
 * wait.
 */
#include "appui/pump_messages.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/utils.h>

namespace kvx {

namespace {

bool pumping = false;

} // namespace

void PumpWaitingMessages(wxWindow* progressDialog)
{
    if (!wxTheApp) return;
    wxWindowDisabler disabler(progressDialog);
    pumping = true;
    // With true, a Yield inside another Yield returns quietly instead of raising an assertion.
    wxTheApp->Yield(true);
    pumping = false;
}

bool IsUserInterfaceBusy()
{
    if (pumping) return true;
    for (const wxWindow* window : wxTopLevelWindows)
        if (const auto* dialog = dynamic_cast<const wxDialog*>(window); dialog && dialog->IsModal()) return true;
    return false;
}

} // namespace kvx
