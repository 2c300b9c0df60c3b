// The folder prompt (util/folder.h) as the program's message boxes: the
// create-folder question with Yes and No, the failure as an error box.
#pragma once

namespace kvx {

// Installs the prompt for the life of the process. Writers on a worker
// thread wait while the user-interface thread shows the box.
void InstallFolderPrompt();

} // namespace kvx
