// Keeps the user interface alive during long work on its own thread.
#pragma once

class wxWindow;

// Handles the events that are waiting, with every window except
// `progressDialog` (and its children) disabled, so the user can watch and
// cancel the work but cannot start anything that would pull its data away.
// Does nothing when called from inside itself.
namespace kvx {

void PumpWaitingMessages(wxWindow* progressDialog = nullptr);

// True while PumpWaitingMessages runs or a modal dialog is open: requests
// from outside the program then wait, so that nothing is pulled away from
// under the work or the question on the screen.
bool IsUserInterfaceBusy();

} // namespace kvx
