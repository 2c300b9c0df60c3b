#include "browser/core/hex_dump_text.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Only the visible ASCII characters: DEL (0x7F) has no glyph in most fonts,
// which draw it as a box taller and wider than a cell.
char Shown(uint8_t byte) { return byte > 0x20 && byte < 0x7F ? char(byte) : '.'; }

int ValidWidth(int bytesPerLine) { return std::max(bytesPerLine, 1); }

} // namespace

uint64_t HexDumpLineCount(uint64_t count, int bytesPerLine)
{
    const uint64_t width = uint64_t(ValidWidth(bytesPerLine));
    return count / width + (count % width != 0 ? 1 : 0);
}

std::string HexDumpLine(std::span<const uint8_t> bytes, uint64_t line, int bytesPerLine)
{
    const uint64_t width = uint64_t(ValidWidth(bytesPerLine));
    if (line >= HexDumpLineCount(bytes.size(), bytesPerLine)) return {};
    const uint64_t start = line * width;
    const uint64_t end = std::min<uint64_t>(start + width, bytes.size());
    std::string text = "0x";
    text.reserve(kHexOffsetColumns + 4 * width);
    // The offset column has room for 32 bits, as the format gives it.
    for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(start >> shift) & 0xF];
    text += ' ';
    for (uint64_t i = start; i < start + width; ++i) {
        if (i < end) {
            text += kDigits[bytes[i] >> 4];
            text += kDigits[bytes[i] & 0xF];
            text += ' ';
        } else {
            text += "   ";
        }
    }
    for (uint64_t i = start; i < end; ++i) text += Shown(bytes[i]);
    return text;
}

bool IsMarkedHexColumn(uint64_t line, int column, int64_t start, int64_t length, int bytesPerLine)
{
    const int width = ValidWidth(bytesPerLine);
    if (length < 0 || column < kHexFirstMarkColumn || column >= 3 * width + kHexFirstMarkColumn) return false;
    const int64_t byte = int64_t(line) * width + (column - kHexFirstMarkColumn) / 3;
    return byte >= start && byte - start < length;
}

const std::string& HexDumpText::Format(std::span<const uint8_t> bytes, int bytesPerLine)
{
    text_.clear();
    const uint64_t lines = HexDumpLineCount(bytes.size(), bytesPerLine);
    text_.reserve(size_t(lines) * size_t(4 * ValidWidth(bytesPerLine) + 13));
    for (uint64_t line = 0; line < lines; ++line) {
        if (line != 0) text_ += "\r\n";
        text_ += HexDumpLine(bytes, line, bytesPerLine);
    }
    return text_;
}

} // namespace kvx
