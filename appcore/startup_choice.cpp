/*
 * Works out which folder and file to open at start; the folder test is passed in by the caller.
 * The action begins as the intro movie with empty paths, and an early return that finds nothing
 * usable leaves it so.
 */
#include "appcore/startup_choice.h"

#include <filesystem>

namespace kvx {

StartupAction DecideStartupAction(bool firstRun, const CStartupOptions& options, const std::string& lastLoadFile,
                                  const FolderExists& folderExists)
{
    using Kind = StartupAction::Kind;
    StartupAction action;
    if (firstRun) return action;

    // A selected custom folder that is missing ends the decision here; the last file is not tried
    // instead.
    if (options.openCustomFolder == 0) {
        if (!options.customFolderPath.empty() && folderExists(options.customFolderPath)) {
            action.kind = Kind::SelectFolder;
            action.folder = options.customFolderPath;
        } else {
            action.clearCustomFolder = true;
        }
        return action;
    }
    if (lastLoadFile.empty()) return action;

    const std::string folder = std::filesystem::path(lastLoadFile).parent_path().string();
    // A bare file name has no parent path and is treated like a missing folder.
    if (folder.empty() || !folderExists(folder)) {
        action.clearLastLoadFile = true;
        return action;
    }
    action.folder = folder;
    if (options.openLastParsingFile == 0) {
        action.kind = Kind::SelectFolderAndFile;
        action.file = lastLoadFile;
    } else {
        action.kind = Kind::SelectFolder;
    }
    return action;
}

} // namespace kvx
