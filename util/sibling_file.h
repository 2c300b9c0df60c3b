// The temporary file a replaced file is written to first, beside it in the
// same folder so that the rename over the target stays on one file system.
#pragma once

#include "util/file_io.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace kvx {

// Creates a new hidden sibling of the target; its descriptor, or -1.
int OpenSibling(const std::filesystem::path& target, std::string& tempPath);

// Writes all the bytes, retrying short writes; false on a failed write (or
// once the disk counts as full, see SetWritableBytes).
bool WriteAll(int fd, const void* data, size_t size);
// Writes the pieces one after the other, retrying short writes.
bool WritePieces(int fd, FilePieces pieces);

} // namespace kvx
