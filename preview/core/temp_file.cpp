/*
 * Takes a name at construction and a handle at OpenFile, and closes the handle before reopening or
 * deleting, so one object holds at most one open file.
 */
#include "preview/core/temp_file.h"

#include "appcore/temp_names.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kvx {

CTempFile::CTempFile() : path_(MakeUniqueFileName({}, "~temp", "data")) {}

CTempFile::~CTempFile()
{
    Close();
    if (!kept_ && !path_.empty()) unlink(path_.c_str());
}

std::string CTempFile::DetachPath()
{
    // The destructor then skips the unlink but still closes an open handle.
    kept_ = true;
    return path_;
}

bool CTempFile::OpenFile(bool readOnly, std::string* error)
{
    Close();
    if (!path_.empty()) file_ = std::fopen(path_.c_str(), readOnly ? "rb" : "w+b");
    if (file_) return true;
    if (error) *error = (path_.empty() ? std::string("no temporary folder") : path_) + ": " + std::strerror(errno);
    return false;
}

void CTempFile::Close()
{
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

} // namespace kvx
