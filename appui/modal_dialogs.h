// Every modal dialog of the program passes here. A shut-down asked for from
// outside the program (SIGTERM) ends the dialogs that are open and answers
// the ones that follow with Cancel at once, so no dialog holds the program.
#pragma once

namespace kvx {

// Starts following the modal dialogs; once per process is enough.
void TrackModalDialogs();
// Ends every open modal dialog with wxID_CANCEL, innermost first, and from
// now on answers new ones with wxID_CANCEL without showing them.
void EndModalDialogs();
bool ModalDialogsRefused();

} // namespace kvx
