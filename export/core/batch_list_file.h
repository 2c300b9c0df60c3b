// The batch pad's list kept between runs: "hstRcd.item" in the program's
// state folder, UTF-16LE without byte-order mark, one full path per
// line, each line ended by a single line feed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvx {

// The file's path in the program's state folder.
std::string BatchListFilePath();

// The non-empty lines of the file image as UTF-8, in order (duplicates kept).
std::vector<std::string> ParseBatchListText(std::span<const uint8_t> bytes);
// The file image of the non-empty paths.
std::vector<uint8_t> BatchListText(const std::vector<std::string>& paths);

// The paths of the file that name an existing file or folder; nothing when
// the file is missing, unreadable or larger than a list can be.
std::vector<std::string> LoadBatchList(const std::string& path);
// Replaces the file by the paths when there are any, and deletes it for an
// empty list; false, with the old file kept, when the new one cannot be
// written.
bool SaveBatchList(const std::string& path, const std::vector<std::string>& paths);

} // namespace kvx
