// The application's own list of recently opened files, kept in the profile as
// "Recent File List"/"File1", "File2", ... with the most recent first.
#pragma once

#include <wx/filehistory.h>

namespace kvx {

// Creates the list with room for `maxFiles` entries and loads it.
wxFileHistory& LoadStdRecentFileList(int maxFiles);
// The list, or null before it is loaded and after it is saved.
wxFileHistory* StdRecentFileList();
// Writes the list to the profile and deletes it.
void SaveStdRecentFileList();

} // namespace kvx
