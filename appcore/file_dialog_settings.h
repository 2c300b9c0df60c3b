// What a file dialog with a settings name remembers, in the profile section
// "File Dialogs\<name>": "Filter Index", the 1-based index of the file-type
// filter chosen last (0: the dialog's default), and "Last Path", the folder
// of the file chosen last.
#pragma once

#include "appcore/profile_store.h"

#include <string>
#include <string_view>

namespace kvx {

struct FileDialogSettings {
    int filterIndex = 0;
    // Empty unless it is still a folder.
    std::string lastPath;
};

FileDialogSettings LoadFileDialogSettings(const ProfileStore& profile, std::string_view name);
// Stores the filter index and, for a non-empty chosen file, its folder.
void StoreFileDialogSettings(ProfileStore& profile, std::string_view name, int filterIndex, std::string_view chosenFile);

// A filter of the form "Flash Document (*.fla)|*.fla||" without its closing
// "||", as wxWidgets takes it.
std::string FilterWithoutEnd(std::string_view filter);

} // namespace kvx
