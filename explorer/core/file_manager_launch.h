// Starts programs on their own, each argument passed as it is and never
// through a shell, so that no character of a path means anything to anyone:
// the desktop's file manager ("xdg-open" from the PATH) and outside tools.
#pragma once

#include <string>
#include <vector>

namespace kvx {

// True when xdg-open started; it runs on its own (nothing waits for it).
bool OpenInFileManager(const std::string& path);

// Starts the program (searched on the PATH unless it names a path) with
// these arguments, each passed as it is; nothing waits for it. False, with
// errno set, when it could not be started.
bool StartDetached(const std::vector<std::string>& args);

} // namespace kvx
