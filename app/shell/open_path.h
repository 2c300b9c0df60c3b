// The one step through which every file or folder is opened.
#pragma once

#include <wx/string.h>

// Selects the path's folder in the explorer and the file in its list, which
// opens the movie. False when the folder or the file is not there.
bool OpenPathInExplorer(const wxString& path);
