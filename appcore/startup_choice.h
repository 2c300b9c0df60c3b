// What the main window opens when it has been built: the intro movie on the
// first run, later what the start-up options ask for.
#pragma once

#include "appcore/startup_options.h"

#include <functional>
#include <string>

namespace kvx {

struct StartupAction {
    enum class Kind { IntroMovie, SelectFolder, SelectFolderAndFile };
    Kind kind = Kind::IntroMovie;
    std::string folder;
    std::string file;  // the file's path, for SelectFolderAndFile
    // The stored path that no longer leads anywhere and is to be cleared.
    bool clearCustomFolder = false;
    bool clearLastLoadFile = false;
};

using FolderExists = std::function<bool(const std::string& folder)>;

StartupAction DecideStartupAction(bool firstRun, const CStartupOptions& options, const std::string& lastLoadFile,
                                  const FolderExists& folderExists);

} // namespace kvx
