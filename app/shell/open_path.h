// The one step through which every file or folder is opened.
#pragma once

#include <wx/string.h>

// Selects the path's folder in the explorer's tree and the file in its
// list, whose selection opens the movie; a folder is selected itself. A
// relative path is taken from the working folder. False when the folder or
// the file is not there.
namespace kvx {

bool OpenPathInExplorer(const wxString& path);

// True when the path exists; else message 62109 with the path and false.
bool CheckPathExists(const wxString& path);

} // namespace kvx
