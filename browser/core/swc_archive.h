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
    // False when the file is no zip archive that can be read.
    bool Open(const std::string& path);
    ~SwcArchive();

    const std::vector<std::string>& EntryNames() const { return names_; }
    // The entry's bytes; none when it cannot be read or is larger than
    // `maxBytes`.
    std::optional<std::vector<uint8_t>> ReadEntry(size_t index, uint64_t maxBytes) const;

private:
    ::zip* archive_ = nullptr;
    std::vector<std::string> names_;
};

} // namespace kvx
