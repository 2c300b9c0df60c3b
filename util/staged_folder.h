// A folder written beside its target under a free hidden name and put in the
// target's place only when it is complete, so that a failed write leaves the
// old folder (or none) and never a half-written one.
#pragma once

#include <string>

namespace kvx {

class StagedFolder {
public:
    // Makes the hidden sibling of `target` (a path of the file system's
    // bytes); Path() is empty when it cannot be made.
    explicit StagedFolder(std::string target);
    // Removes the sibling unless it was committed.
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    const std::string& Path() const { return staged_; }
    // Puts the folder in the target's place, removing the folder that was
    // there; false (the old folder kept) when a file or a link stands there
    // or a rename fails.
    bool Commit();

private:
    std::string target_;
    std::string staged_;
};

} // namespace kvx
