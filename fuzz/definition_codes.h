// The record codes fuzz_definition_records reads, indexed by its first byte.
#pragma once

#include <cstdint>
#include <iterator>

namespace fuzz {

// Shapes, morph shapes, fonts and their records, texts and buttons.
inline constexpr uint16_t kDefinitionCodes[] = {2,  22, 32, 83, 46, 84, 10, 13, 62, 48, 75,
                                                91, 88, 74, 11, 33, 37, 7,  34, 17, 23};
inline constexpr unsigned kDefinitionCodeCount = unsigned(std::size(kDefinitionCodes));
// The first byte also picks the version: 4 + byte / code count % 12.
inline constexpr unsigned kFirstVersion = 4;
inline constexpr unsigned kVersionCount = 12;

} // namespace fuzz
