// Folder creation shared by every writer.
#pragma once

#include <string>

// Asks the user before a missing folder is made, and tells them when making it
// failed. The file explorer installs the real one; without one nothing is asked.
namespace kvx {

class FolderPrompt {
public:
    virtual ~FolderPrompt() = default;
    // "Directory "%s" does not exist. Would you like to create it now?" — true for Yes.
    virtual bool ConfirmCreate(const std::u16string& message) = 0;
    // "Failed to create directory:\r\n%s" followed by the system's error text.
    virtual void ReportFailure(const std::u16string& message) = 0;
};

void SetFolderPrompt(FolderPrompt* prompt);
// The prompt installed, or null.
FolderPrompt* GetFolderPrompt();

// True when the folder exists, creating every missing level of it. The path
// must be absolute and hold no control character. With `prompt`, the user is
// asked first and told about a failure.
bool EnsureFolderExists(const std::u16string& path, bool prompt);
// The same for a path as the file system takes it (bytes, see NativePath),
// which need not be UTF-8.
bool EnsureNativeFolderExists(const std::string& path, bool prompt);

} // namespace kvx
