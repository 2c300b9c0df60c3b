// What the "File Already Exists" prompt says about the file it asks about:
// the message naming the file without its folder, its size in KB and the
// time it was last changed.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace kvx {

struct FileExistsTexts {
    std::u16string message;  // "This folder already contains a file named '<name>'."
    std::u16string size;     // "1,234 KB"; empty when the file cannot be read
    std::u16string date;     // "2024-05-01, 13:45:12" in local time; empty likewise
};

// The byte count in KB, a remainder of 512 bytes or more rounding up and a
// file of some bytes showing at least 1, with "," between groups of three
// digits: 0 gives "0 KB", 511 "1 KB", 1536 "2 KB".
std::u16string ExistingFileSizeText(uint64_t bytes);
// "%Y-%m-%d, %H:%M:%S" in local time.
std::u16string ExistingFileDateText(std::time_t time);
FileExistsTexts MakeFileExistsTexts(const std::string& path);

} // namespace kvx
