// Keeps the user interface alive during long work on its own thread.
#pragma once

class wxWindow;

// Handles the events that are waiting, with every window except
// `progressDialog` (and its children) disabled, so the user can watch and
// cancel the work but cannot start anything that would pull its data away.
// Does nothing when called from inside itself.
void PumpWaitingMessages(wxWindow* progressDialog = nullptr);
