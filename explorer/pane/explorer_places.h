// The folders under the explorer tree's root: the user's home, desktop and
// documents, the whole file system and the media mounted for the user.
#pragma once

#include <string>
#include <vector>
#include <wx/string.h>

namespace kvx {

enum class PlaceKind { Home, Desktop, Documents, FileSystem, Media, Folder };

struct ExplorerPlace {
    wxString label;
    std::string path;  // the file system's bytes
    PlaceKind kind = PlaceKind::Folder;
};

// Desktop and documents only when they are folders of their own; the file
// system "/" always.
std::vector<ExplorerPlace> DefaultExplorerPlaces();

// The desktop folder (XDG user folder DESKTOP).
std::string DesktopFolder();
// The documents folder (XDG user folder DOCUMENTS).
std::string DocumentsFolder();

} // namespace kvx
