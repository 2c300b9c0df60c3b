// Starting the program again, as a language change needs: the window asks
// for it, and main() starts the new process once the old one has closed its
// window and saved every setting, so that the new one reads them.
#pragma once

namespace kvx {

void RequestRestart();
bool IsRestartRequested();

// Starts this program's own file again as a new process, with no argument
// but its name; false when it could not be started.
bool StartProgramAgain(const char* programName);

} // namespace kvx
