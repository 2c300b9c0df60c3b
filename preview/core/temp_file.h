// A temporary file in the program's private temporary folder, named
// "~temp<n>.data", closed and deleted with its object unless its path was
// detached.
#pragma once

#include <cstdio>
#include <string>

namespace kvx {

class CTempFile {
public:
    CTempFile();
    ~CTempFile();
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    const std::string& GetPath() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    // The file then outlives its object.
    std::string DetachPath();

    // Opens the path in binary: read-only, or created (emptied) for reading
    // and writing. False, with the reason, when it cannot be opened.
    bool OpenFile(bool readOnly, std::string* error = nullptr);
    std::FILE* Handle() const { return file_; }
    void Close();

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool kept_ = false;
};

} // namespace kvx
