// Shows a folder in the desktop's file manager: "xdg-open" from the PATH
// with the path as its one argument, never through a shell, so that no
// character of the path means anything to anyone.
#pragma once

#include <string>

namespace kvx {

// True when xdg-open started; it runs on its own (nothing waits for it).
bool OpenInFileManager(const std::string& path);

} // namespace kvx
