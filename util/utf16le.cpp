/*
 * Packs and unpacks UTF-16 units as low byte, high byte, with NativeUtf8ToWide turning a record
 * into units before they are written.
 */
#include "util/utf16le.h"

#include "util/utf.h"

namespace kvx {

std::u16string Utf16LeUnits(std::span<const uint8_t> bytes)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Comparing i + 1 keeps an empty span from wrapping below zero.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) units.push_back(char16_t(bytes[i] | (bytes[i + 1] << 8)));
    return units;
}

void AppendUtf16LeUnit(std::vector<uint8_t>& bytes, char16_t unit)
{
    bytes.push_back(uint8_t(unit & 0xFF));
    bytes.push_back(uint8_t(unit >> 8));
}

void AppendUtf16LeLine(std::vector<uint8_t>& bytes, std::string_view record)
{
    for (const char16_t unit : NativeUtf8ToWide(record)) AppendUtf16LeUnit(bytes, unit);
    AppendUtf16LeUnit(bytes, u'\n');
}

} // namespace kvx
