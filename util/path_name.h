// Names taken from a movie (class, package, symbol, label, export name) become
// parts of output paths only through these functions.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kvx {

// The longest file name the file systems take, in bytes.
inline constexpr size_t kMaxNameBytes = 255;

// One safe path component: "/", NUL and control characters become "_",
// "." and ".." and the empty name become "_", and the result is at most
// maxBytes (255, or less to leave room for an extension) bytes, cut at a
// character boundary.
std::string SafePathComponent(std::string_view name, size_t maxBytes = kMaxNameBytes);

// "stem.extension" as one safe path component: the stem made safe as above
// and cut so that the whole name stays within 255 bytes.
std::string SafeFileName(std::string_view stem, std::string_view extension);

// True when `candidate` lies inside `folder` once "." and ".." are resolved
// (lexically; symbolic links already on disk are followed).
bool PathStaysInside(const std::filesystem::path& folder, const std::filesystem::path& candidate);

} // namespace kvx
