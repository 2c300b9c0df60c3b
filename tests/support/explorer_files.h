// Small folders of movies for the explorer's tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kvx {

namespace test {

// The first bytes of a valid FLV file.
inline const std::string kFlvHeader("FLV\x01\x05\x00\x00\x00\x09\x00\x00\x00\x00", 13);

// A file of `size` bytes, starting with `head`.
void WriteSizedFile(const std::filesystem::path& path, uint64_t size, const std::string& head = "FWS");
// A projector-sized file with an "MZ" start and, when `withMovie`, "FWS" at
// the first projector offset.
void WriteProjector(const std::filesystem::path& path, bool withMovie);

} // namespace test

} // namespace kvx
