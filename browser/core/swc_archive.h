// A component's ".swc" read as a zip archive: its entry names and one
// entry's bytes. Archives are the user's files: a damaged one reads as
// unreadable, never as a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace kvx {

class SwcArchive {
public:
    // False when the file is no zip archive that can be read. The entries
    // read from it may inflate to `maxInflatedBytes` in all: entries that
    // name the same compressed data cannot make a small archive inflate
    // without end.
    bool Open(const std::string& path, uint64_t maxInflatedBytes);
    ~SwcArchive();

    const std::vector<std::string>& EntryNames() const { return names_; }
    // The entry's bytes, read to its end so that its checksum is checked;
    // none when it cannot be read, is damaged, is larger than `maxBytes` or
    // than what the archive has left to inflate.
    std::optional<std::vector<uint8_t>> ReadEntry(size_t index, uint64_t maxBytes);

private:
    ::zip* archive_ = nullptr;
    std::vector<std::string> names_;
    uint64_t inflatedLeft_ = 0;
};

} // namespace kvx
