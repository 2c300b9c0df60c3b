// File helpers. Paths are the program's UTF-8 (standard UTF-8 works too); the
// "Ansi" names are kept from the code that calls them and take UTF-8 paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Writes the bytes (after EF BB BF when withBom) to the file, replacing it.
// A regular file is replaced atomically through a temporary file in the same
// folder, so a failed write leaves the old file (or none) and never a partial
// one; the temporary file replacing an existing one is synced first. Every
// write and the close are checked; false on any failure.
namespace kvx {

bool WriteBufferToFile(const std::string& path, const void* bytes, size_t length, bool withBom);
// The bytes of a file held in pieces, in order, written as WriteBufferToFile
// writes one buffer (without a byte-order mark), never joined in memory.
using FilePieces = std::span<const std::span<const uint8_t>>;
bool WritePiecesToFile(const std::string& path, FilePieces pieces);
// The same for a regular file (or none yet), without a byte-order mark:
// `check` is given the path of the written and closed temporary file
// before it replaces the target, and false from it leaves the target as it
// was. False also for a target that is not a regular file.
bool WriteBufferToFileChecked(const std::string& path, const void* bytes, size_t length,
                              const std::function<bool(const std::string& writtenPath)>& check);
bool WriteStringToFile(const std::string& path, std::string_view text, bool withBom);
// Everything of the file `from` past `offset` written to the regular file
// (or none yet) `to`, replacing it as WriteBufferToFile does.
bool CopyFileTail(const std::string& from, uint64_t offset, const std::string& to);

// A full disk, for tests and korvex-cli's checks: after `bytes` more bytes
// every write of the file writers here fails as on a full disk (ENOSPC),
// the last one short. Negative: no limit (the default).
void SetWritableBytes(int64_t bytes);
int64_t WritableBytes();

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens an existing regular file for reading. The open never blocks: a pipe
// without a writer, a device, a socket and a folder are refused with the
// reason ("the path is a folder, not a file"). Null, with the reason, on
// failure.
FilePtr OpenFileForReading(const std::string& path, std::string* error = nullptr);

// The whole file, read in pieces so that a file that grows or lies about its
// size never makes one large allocation. False (with `out` empty) when it
// cannot be opened (see OpenFileForReading) or read, or holds more than maxBytes.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes);

// Creates every missing folder of an absolute path; true when it exists afterwards.
bool EnsureFolderUtf8(const std::string& path);

bool PathExistsAnsi(const std::string& path);
bool DeleteFileAnsi(const std::string& path);

// The private temporary folder, ending with "/".
std::string GetTempPathAnsi();
// With unique 0: creates a new empty file (mode 0600) named folder/prefix….tmp
// and returns a nonzero number; otherwise only forms the name from `unique`
// and returns it. 0 on failure.
unsigned GetTempFileNameAnsi(const std::string& folder, const std::string& prefix, unsigned unique, std::string& out);

} // namespace kvx
