// What the explorer list does to files on disk: rename without ever
// replacing, move to the desktop's trash (never delete for good), and find
// the extractor tool. Paths are the file system's bytes.
#pragma once

#include <functional>
#include <string>

namespace kvx {

enum class RenameResult {
    Renamed,
    NameTaken,  // an entry of the new name exists; nothing changed
    Failed,     // errno tells why
};

// Renames the file or folder to `newName` in the same folder; `newPath`
// gets the new path. An existing entry of that name is never replaced,
// also on file systems without an atomic no-replace rename.
RenameResult RenameNoReplace(const std::string& path, const std::string& newName, std::string& newPath);

// Moves the file or folder to the user's trash, where the desktop can put it
// back. False with the reason in `error` (UTF-8): the file is then still
// there, since nothing falls back to deleting it.
bool MoveToTrash(const std::string& path, std::string& error);
// Tests make the trash fail through this hook: while set, a path for which
// it answers true is refused.
using TrashFault = std::function<bool(const std::string& path)>;
void SetTrashFault(TrashFault fault);

// The tool that pulls movies out of projectors: "Tools/Tarvolex.exe", else
// "Tarvolex.exe", in `folder`; the first that can be run, or "".
std::string FindExtractorTool(const std::string& folder);

} // namespace kvx
