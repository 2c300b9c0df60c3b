// The entries of a folder as the explorer shows them. Names and paths are
// the file system's bytes: a name that is not UTF-8 is kept as it is, and
// only its display text (DisplayText, util/utf.h) is escaped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

struct FolderEntry {
    std::string name;
    // A folder, or a link to one.
    bool isFolder = false;
    // A regular file, or a link to one (read with EntryDetail::Full only):
    // a pipe or a device with a movie's name is never opened.
    bool isFile = false;
    // The entry itself is a symbolic link.
    bool isLink = false;
    // Size and time were read (a dangling link has neither).
    bool hasStatus = false;
    uint64_t size = 0;
    // Last write, seconds since 1970.
    int64_t modified = 0;
};

enum class EntryDetail {
    FoldersOnly,  // files are left out, and only what tells folders apart is read
    Full,         // every entry with its size and time
};

// The entries of the folder in the order the file system gives them, "."
// and ".." left out; nullopt (errno set) when the folder cannot be listed.
std::optional<std::vector<FolderEntry>> ReadFolderEntries(const std::string& folder, EntryDetail detail);

// One entry of a folder with its size and time; nullopt when it is not there.
std::optional<FolderEntry> ReadFolderEntry(const std::string& folder, std::string_view name);

// Tests make a folder unlistable through this hook: while set, a folder for
// which it answers true cannot be listed (EACCES).
using FolderListFault = std::function<bool(const std::string& folder)>;
void SetFolderListFault(FolderListFault fault);

// The explorer's name order: ASCII letters without their case first, then
// the bytes, so "a" < "B" < "b" < "c"; <0, 0 or >0.
int CompareNames(std::string_view a, std::string_view b);

// The path of an entry of a folder ("/" joins them once).
std::string JoinPath(std::string_view folder, std::string_view name);

} // namespace kvx
