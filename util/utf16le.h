// UTF-16LE text as the list files and profile values inherited from the
// Windows program store it: records of standard UTF-8 kept as little-endian
// UTF-16 units, each record followed by a line feed. Each store keeps its
// own rules for empty lines and terminators around this codec.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// The units of the bytes; an odd last byte is no whole unit and is dropped.
std::u16string Utf16LeUnits(std::span<const uint8_t> bytes);
// Appends one unit as two bytes, low byte first.
void AppendUtf16LeUnit(std::vector<uint8_t>& bytes, char16_t unit);
// Appends the record's units, then a line feed.
void AppendUtf16LeLine(std::vector<uint8_t>& bytes, std::string_view record);

} // namespace kvx
