// The recent files ("RecentFiles") as menu items: one list for the ribbon's
// Recent Files drop-down and the File menu's Recent Files.
#pragma once

#include <wx/menu.h>

namespace kvx {

// Replaces the menu's items with the newest 41 recent files, oldest first
// (commands 63042 on), or a disabled "None".
void FillRecentFilesMenu(wxMenu& menu);

} // namespace kvx
