// Making, checking, copying and deleting folders. Paths are the operating
// system's bytes. Failures leave errno set; links to folders are never
// followed into, so a tree operation cannot reach outside its tree.
#pragma once

#include <string>

namespace kvx {

// Creates every missing folder of the path; true when it is a folder
// afterwards. A path that IsValidPath refuses sets EINVAL.
bool CreateFolderPath(const std::string& path);

// True when the folder exists or could be made. With `ask`, the folder
// prompt (util/folder.h) first asks "Directory "%s" does not exist. Would
// you like to create it now?" and is told "Failed to create directory:
// %s" with the system's error text when making it fails.
bool EnsureFolderExists(const std::string& path, bool ask);

// True when a folder can be made in `folder` (which is made when missing),
// tested with a folder "testDir0" that is removed again; a failure is told
// like EnsureFolderExists's.
bool CheckTargetFolderWritable(const std::string& folder);

// True when a new file can be made in the folder; tested with a file of our
// own that is removed again, so nothing already there is touched.
bool CanMakeFileIn(const std::string& folder);

// Deletes a file or a link (never a folder); with `clearReadOnly` a file
// gets its owner write bit first.
bool DeleteFileForce(const std::string& path, bool clearReadOnly);
// Deletes every entry directly in the folder that is not a folder; true.
bool DeleteFilesInFolder(const std::string& folder);
// Deletes the folder with everything in it; links inside are removed, not
// followed. True when the folder itself is gone; false for a link.
bool DeleteFolderTree(const std::string& folder);
// Copies the files and folders of `source` into `destination`; with
// `failIfExists` a file that is already there is kept. Links and special
// files are left out. False when either folder does not exist or the
// destination lies inside the source; else true, whatever a copy answered.
bool CopyFolderTree(const std::string& destination, const std::string& source, bool failIfExists);

} // namespace kvx
