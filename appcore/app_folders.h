// The folders the program reads and writes. Paths are UTF-8, without a
// trailing slash unless a name says otherwise. The private temporary folder is
// kvx::PrivateTempFolder() (util/temp_folder.h).
#pragma once

#include <string>

namespace kvx {

// The folder of the running program (from /proc/self/exe).
std::string ExecutableFolder();

// The program's read-only data (product file, languages): $KORVEX_DATA_DIR
// when set, else "../share/korvex" beside the program when present, else the
// build tree's resources, else the configured install folder.
std::string DataFolder();

// $XDG_CONFIG_HOME/Bramwick (default ~/.config/Bramwick), the profiles' folder.
std::string ConfigFolder();

// $XDG_STATE_HOME/korvex (default ~/.local/state/korvex), for caches and indexes.
std::string StateFolder();

// $XDG_DATA_HOME (default ~/.local/share): the user's local application
// data, where the Parts' GetLocalAppDataFolder looked.
std::string LocalDataFolder();

// ConfigFolder()/<profile name>.ini; the profile name is the application title.
std::string ProfilePath();

} // namespace kvx

// The program file's full path, and its folder with a trailing "/".
namespace kvx {

std::string GetModuleFilePath();
std::string GetModulePathTrimmed();

} // namespace kvx
