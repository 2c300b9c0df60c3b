// The export dialogs' target folder box: browsing into it and reading the
// folder it holds.
#pragma once

#include <string>

class wxComboBox;
class wxWindow;

// Opens the folder dialog at the box's text; a chosen folder replaces it.
namespace kvx {

void BrowseFolderInto(wxComboBox& box, wxWindow* parent);

// The box's folder as UTF-8. Empty after telling the user the path can not
// be empty, with the focus back in the box.
std::string RequiredFolderOf(wxComboBox& box);

} // namespace kvx
