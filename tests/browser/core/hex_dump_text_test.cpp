#include "browser/core/hex_dump_text.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace kvx {

namespace {


std::vector<uint8_t> Counting(size_t count)
{
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t(0x41));
    return bytes;
}

TEST(HexDump, SixteenBytesAreOneLine_SeventeenTwo)
{
    const std::vector<uint8_t> sixteen = Counting(16);
    kvx::HexDumpText text;
    EXPECT_EQ(text.Format(sixteen),
              "0x00000000 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 ABCDEFGHIJKLMNOP");
    EXPECT_EQ(text.Text().size(), 75u);

    const std::vector<uint8_t> seventeen = Counting(17);
    EXPECT_EQ(HexDumpLineCount(17), 2u);
    const std::string& both = text.Format(seventeen);
    const std::string second = "0x00000010 51 " + std::string(15 * 3, ' ') + "Q";
    EXPECT_EQ(both, HexDumpLine(seventeen, 0) + "\r\n" + second);
    EXPECT_EQ(text.Format({}), "");
    EXPECT_EQ(HexDumpLineCount(0), 0u);
    EXPECT_EQ(HexDumpLine(seventeen, 2), "");
}

TEST(HexDump, CharactersAndOffsetColumn)
{
    const std::vector<uint8_t> bytes = {0x00, 0x20, 0x80, 0xFF, 0x21, 0x7E, 0x7F};
    // DEL has no glyph: a font draws it as a box that widens its line.
    EXPECT_EQ(HexDumpLine(bytes, 0).substr(11 + 48), "....!~.");
    std::vector<uint8_t> large(4096 + 3, 0x41);
    EXPECT_EQ(HexDumpLine(large, 256).substr(0, 11), "0x00001000 ");
}

TEST(HexDump, MarkingCoversBlankAndDigitsOfMarkedBytes)
{
    // Offset 18, length 3: bytes 2 to 4 of the second line.
    std::vector<int> marked;
    for (int column = 0; column < 80; ++column)
        if (kvx::IsMarkedHexColumn(1, column, 18, 3)) marked.push_back(column);
    ASSERT_FALSE(marked.empty());
    EXPECT_EQ(marked.front(), 16);
    EXPECT_EQ(marked.back(), 24);
    EXPECT_EQ(marked.size(), 9u);
    for (int column = 0; column < 80; ++column) {
        EXPECT_FALSE(kvx::IsMarkedHexColumn(0, column, 18, 3));
        EXPECT_FALSE(kvx::IsMarkedHexColumn(1, column, 18, -1));
    }
    // The whole line: from the blank after the offset to the last digit.
    EXPECT_TRUE(kvx::IsMarkedHexColumn(0, 10, 0, 16));
    EXPECT_FALSE(kvx::IsMarkedHexColumn(0, 58, 0, 16));
}

// A selection copies as the view shows it: from the first column to the
// last, lines joined by CR LF; ends past a line or the dump are its ends.
TEST(HexDump, TextBetweenTwoPositions_IsWhatTheViewShows)
{
    const std::vector<uint8_t> bytes = Counting(20);  // "A".."T": a full line and four bytes
    const std::string first = kvx::HexDumpLine(bytes, 0);
    const std::string second = kvx::HexDumpLine(bytes, 1);
    EXPECT_EQ(kvx::HexDumpLineLength(bytes.size(), 0), 75);
    EXPECT_EQ(kvx::HexDumpLineLength(bytes.size(), 1), 63);
    EXPECT_EQ(kvx::HexDumpLineLength(bytes.size(), 2), 0);
    const struct {
        kvx::HexTextPosition from, to;
        std::string text;
    } cases[] = {
        {{0, 0}, {0, 10}, "0x00000000"},
        {{0, 11}, {0, 17}, "41 42 "},
        {{0, 70}, {1, 4}, first.substr(70) + "\r\n0x00"},
        {{0, 0}, {9, 99}, first + "\r\n" + second},
        {{1, 59}, {1, 200}, "QRST"},
        {{0, 5}, {0, 5}, ""},
        {{1, 2}, {0, 5}, ""},  // backwards: the caller orders them
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvx::HexDumpTextBetween(bytes, c.from, c.to, 1 << 20), c.text) << c.from.line << ":" << c.from.column;
    EXPECT_EQ(kvx::HexDumpTextBetween(bytes, {0, 0}, {1, 63}, 100), "") << "longer than the limit";
    EXPECT_EQ(kvx::HexDumpTextBetween({}, {0, 0}, {1, 0}, 100), "");
}

// Found inside a line, ignoring case; the search goes round once.
TEST(HexDump, Find_GoesOnFromAPosition_RoundToTheStart)
{
    const std::vector<uint8_t> bytes = Counting(40);
    using P = kvx::HexTextPosition;
    EXPECT_EQ(kvx::FindInHexDump(bytes, "4a 4b", {0, 0}), (P{0, 38}));
    EXPECT_EQ(kvx::FindInHexDump(bytes, "JKL", {0, 0}), (P{0, 68}));
    EXPECT_EQ(kvx::FindInHexDump(bytes, "0x00000010", {0, 1}), (P{1, 0}));
    EXPECT_EQ(kvx::FindInHexDump(bytes, "0x00000000", {1, 0}), (P{0, 0})) << "round to the start";
    EXPECT_EQ(kvx::FindInHexDump(bytes, "41", {0, 12}), (P{0, 11})) << "the first line's start, last";
    EXPECT_EQ(kvx::FindInHexDump(bytes, "zz", {0, 0}), std::nullopt);
    EXPECT_EQ(kvx::FindInHexDump(bytes, "", {0, 0}), std::nullopt);
    EXPECT_EQ(kvx::FindInHexDump({}, "41", {0, 0}), std::nullopt);
    EXPECT_EQ(kvx::FindInHexDump(bytes, "41", {99, 3}), (P{0, 11})) << "a position past the end starts over";
}

} // namespace

} // namespace kvx
