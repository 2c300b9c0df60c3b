// The base of the caches that write a resource into a temporary file once and
// hand the same file out again (script texts, sounds).
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace kvx {

class CFileDumpBuffer {
public:
    // Makes the buffer's own numbered folder in the private temporary folder.
    CFileDumpBuffer();
    // Deletes the folder with everything in it.
    virtual ~CFileDumpBuffer();
    CFileDumpBuffer(const CFileDumpBuffer&) = delete;
    CFileDumpBuffer& operator=(const CFileDumpBuffer&) = delete;

    // The file written for the key (a tree item's id); false when there is none.
    virtual bool GetDumpedFile(uint64_t key, std::string& path) const;
    // Forgets every file and deletes the files in the folder, which stays; 1.
    virtual int Clear();

    // The folder, with a trailing slash; empty when it could not be named.
    const std::string& Folder() const { return folder_; }

protected:
    // Subclasses write their files into the folder and note them here.
    std::map<uint64_t, std::string>& Files() { return files_; }

private:
    std::string folder_;
    std::map<uint64_t, std::string> files_;
};

} // namespace kvx
