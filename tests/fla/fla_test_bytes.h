// Helpers shared by the FLA tests: documents on a fixed clock (so repeated
// writes give the same bytes) and searching their bytes for texts.
#pragma once

#include "fla/compound_file.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kvx {

namespace test::fla {

inline constexpr int32_t kClock = 1'200'000'000;

inline std::unique_ptr<kvx::CFlaCompoundFile> Document()
{
    return std::make_unique<kvx::CFlaCompoundFile>([] { return kClock; });
}

inline std::vector<uint8_t> Ascii(std::string_view text)
{
    return {text.begin(), text.end()};
}

// An ASCII text as UTF-16LE bytes.
inline std::vector<uint8_t> Utf16(std::string_view text)
{
    std::vector<uint8_t> bytes;
    for (const char c : text) bytes.insert(bytes.end(), {uint8_t(c), 0});
    return bytes;
}

inline bool Holds(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part)
{
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

} // namespace test::fla

} // namespace kvx
