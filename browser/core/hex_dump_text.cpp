/*
 * Lays bytes out as hex dump lines and relates text columns to bytes. HexDumpLine builds one line:
 * an offset, three columns for each byte slot, then one character for each byte present.
 * HexDumpLineLength and IsMarkedHexColumn work out the same layout by arithmetic without building
 * text, so a change to the layout must be made in all three. Copying, searching and
 * HexDumpText::Format ask HexDumpLine for one line at a time.
 */
#include "browser/core/hex_dump_text.h"

#include <algorithm>
#include <cctype>

namespace kvx {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Only the visible ASCII characters: DEL (0x7F) has no glyph in most fonts,
// which draw it as a box taller and wider than a cell.
char Shown(uint8_t byte) { return byte > 0x20 && byte < 0x7F ? char(byte) : '.'; }

// A width below 1 becomes 1, since the line count divides by it.
int ValidWidth(int bytesPerLine) { return std::max(bytesPerLine, 1); }

} // namespace

uint64_t HexDumpLineCount(uint64_t count, int bytesPerLine)
{
    const uint64_t width = uint64_t(ValidWidth(bytesPerLine));
    // Rounds up for a partly filled last line: 20 bytes at width 16 give 1 + 1 = 2 lines, and no
    // bytes give none.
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
            // Blanks stand in for missing bytes, so the characters of a short last line begin in
            // the same column as on full lines.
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
    // Comparing the distance from start avoids the sum start + length, which could overflow for a
    // large length.
    return byte >= start && byte - start < length;
}

int HexDumpLineLength(uint64_t count, uint64_t line, int bytesPerLine)
{
    const uint64_t width = uint64_t(ValidWidth(bytesPerLine));
    if (line >= HexDumpLineCount(count, bytesPerLine)) return 0;
    const uint64_t shown = std::min<uint64_t>(count - line * width, width);
    return int(kHexOffsetColumns + 3 * width + shown);
}

std::string HexDumpTextBetween(std::span<const uint8_t> bytes, HexTextPosition from, HexTextPosition to, size_t limit,
                               int bytesPerLine)
{
    const uint64_t lines = HexDumpLineCount(bytes.size(), bytesPerLine);
    if (lines == 0 || !(from < to)) return {};
    const HexTextPosition end{lines - 1, HexDumpLineLength(bytes.size(), lines - 1, bytesPerLine)};
    // An end past the dump is cut to the end of its last line; a start at or past that point then
    // yields nothing.
    to = std::min(to, end);
    if (!(from < to)) return {};
    // A full line and its line end, for the size before any is made.
    const uint64_t stride = uint64_t(kHexOffsetColumns + 4 * ValidWidth(bytesPerLine) + 2);
    // Turns down a large range before any line is built. Passing the limit gives an empty result,
    // not a shortened text.
    if ((to.line - from.line) > limit / stride) return {};
    std::string text;
    for (uint64_t line = from.line; line <= to.line; ++line) {
        const std::string whole = HexDumpLine(bytes, line, bytesPerLine);
        // Columns apply only on the first and last lines; a negative one counts as 0 and one past
        // the text as its length.
        const size_t first = line == from.line ? std::min<size_t>(size_t(std::max(from.column, 0)), whole.size()) : 0;
        const size_t last = line == to.line ? std::min<size_t>(size_t(std::max(to.column, 0)), whole.size()) : whole.size();
        if (first < last) text.append(whole, first, last - first);
        // A line end belongs to the range once the range goes on to the next line, so an end at
        // column 0 still copies the break before it.
        if (line != to.line) text += "\r\n";
        if (text.size() > limit) return {};
    }
    return text;
}

std::optional<HexTextPosition> FindInHexDump(std::span<const uint8_t> bytes, const std::string& what,
                                             HexTextPosition from, int bytesPerLine)
{
    const uint64_t lines = HexDumpLineCount(bytes.size(), bytesPerLine);
    if (what.empty() || lines == 0) return std::nullopt;
    const auto lower = [](std::string text) {
        for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // The needle and each line are lowered alike, so case does not matter. Lines are searched
    // singly, so a match cannot run across a line end.
    const std::string needle = lower(what);
    if (from.line >= lines) from = {};
    // Each line once, the first one twice: from the start column, and at the
    // end of the round up to it.
    for (uint64_t step = 0; step <= lines; ++step) {
        const uint64_t line = (from.line + step) % lines;
        const std::string text = lower(HexDumpLine(bytes, line, bytesPerLine));
        const size_t start = step == 0 ? size_t(std::max(from.column, 0)) : 0;
        const size_t found = start <= text.size() ? text.find(needle, start) : std::string::npos;
        if (found == std::string::npos) continue;
        if (step == lines && found >= size_t(std::max(from.column, 0))) break;
        return HexTextPosition{line, int(found)};
    }
    return std::nullopt;
}

// The result refers to text_, so the next call overwrites what an earlier one returned.
const std::string& HexDumpText::Format(std::span<const uint8_t> bytes, int bytesPerLine)
{
    text_.clear();
    const uint64_t lines = HexDumpLineCount(bytes.size(), bytesPerLine);
    // The 13 covers "0x", eight offset digits, a space and the two line end characters; each byte
    // takes three hex columns and one character, so width 16 reserves 77 a line.
    text_.reserve(size_t(lines) * size_t(4 * ValidWidth(bytesPerLine) + 13));
    for (uint64_t line = 0; line < lines; ++line) {
        if (line != 0) text_ += "\r\n";
        text_ += HexDumpLine(bytes, line, bytesPerLine);
    }
    return text_;
}

} // namespace kvx
