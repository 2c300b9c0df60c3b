// The classic hex dump of the Hex page: per line the offset, the bytes in
// hex and the bytes as characters. Lines are made one at a time, so a view
// can format only the lines it shows, whatever the size of the movie.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kvx {

inline constexpr int kHexBytesPerLine = 16;
// "0x%08X " before the bytes; the hex groups start one column earlier, at
// the blank before each byte.
inline constexpr int kHexOffsetColumns = 11;
inline constexpr int kHexFirstMarkColumn = kHexOffsetColumns - 1;

// n / b lines, plus one for a partial last line; none for no bytes.
uint64_t HexDumpLineCount(uint64_t count, int bytesPerLine = kHexBytesPerLine);

// Line `line` of the dump of `bytes`, without its line end: "0x%08X ", two
// hex digits and a blank per byte (three blanks per missing byte of a
// partial last line), then the bytes as characters, '.' for all but
// 0x21..0x7E. Empty for a line past the end.
std::string HexDumpLine(std::span<const uint8_t> bytes, uint64_t line, int bytesPerLine = kHexBytesPerLine);

// Whether character column `column` of line `line` belongs to a marked
// byte: the byte's preceding blank and its two digits; never the offset or
// the characters. A length of -1 marks nothing.
bool IsMarkedHexColumn(uint64_t line, int column, int64_t start, int64_t length,
                       int bytesPerLine = kHexBytesPerLine);

// A place in the dump's text: a line and a character column of it (the
// column after the last character is the line's end).
struct HexTextPosition {
    uint64_t line = 0;
    int column = 0;
    auto operator<=>(const HexTextPosition&) const = default;
};

// The length of line `line` of the dump of `count` bytes, without its line end.
int HexDumpLineLength(uint64_t count, uint64_t line, int bytesPerLine = kHexBytesPerLine);
// The dump's text from `from` up to `to` (not included), lines joined by
// CR LF, as a text view copies its selection; positions past a line's end
// or the last line are taken as those ends. Empty when it would be longer
// than `limit` characters.
std::string HexDumpTextBetween(std::span<const uint8_t> bytes, HexTextPosition from, HexTextPosition to,
                               size_t limit, int bytesPerLine = kHexBytesPerLine);
// Where `what` next occurs inside one line, ignoring case, starting at
// `from` and going on from the first line after the last; nothing when it
// does not occur.
std::optional<HexTextPosition> FindInHexDump(std::span<const uint8_t> bytes, const std::string& what,
                                             HexTextPosition from, int bytesPerLine = kHexBytesPerLine);

// The whole dump as one text, lines joined by CR LF, for callers that want
// it in one piece.
class HexDumpText {
public:
    const std::string& Format(std::span<const uint8_t> bytes, int bytesPerLine = kHexBytesPerLine);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

} // namespace kvx
