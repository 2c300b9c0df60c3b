/*
 * Turns the range ids a text names into the character codes they stand for. A constant table holds
 * each row as text; the first call of EmbedRowCodes parses them all, once, into vectors that later
 * calls share. GetCodes merges the rows named with the text's extra codes into one set.
 */
#include "model/text/embed_character_set.h"

#include <array>
#include <charconv>
#include <mutex>
#include <string_view>

namespace kvx {

namespace {

struct RowText {
    uint16_t id;
    std::string_view ranges;  // "first+count ...", the first code in hex
};

// The short rows; the East Asian ones come from legacy code pages (the
// file's own comments say which and how far they are from the authoring
// tool's lists).
constexpr RowText kRows[] = {
    {0, "0041+26"},
    {1, "0061+26"},
    {2, "002E+1 0030+10"},
    {3, "0020+16 003A+39 007B+4 02C6+1 02DC+1 2013+2 2018+3 201C+3 2020+3 2026+1 2030+1 2039+2 20AC+1 2122+1"},
    {4, "0020+95"},
    {8, "00B7+1 2014+1 2018+2 201C+2 2026+1 3000+64 3105+40 31A0+32 4E00+20912 F900+512 FF01+96 FFE5+1"},
    {10, "0020+95 1100+250 3000+64 3131+94 327F+1 AC00+11172 FF01+96"},
    {11, "3000+64 3041+191 FF61+63"},
    {14, "0E01+91"},
    {15, "0900+128"},
    {16, "00A1+95 2000+112 20A0+48 2100+132"},
    {17, "0100+256 2000+112 20A0+48 2100+132"},
    {18, "0180+208 2000+112 20A0+48 2100+132"},
    {19, "1E00+256 2000+112 20A0+48 2100+132"},
    {20, "0374+127 1F00+255 2000+112 20A0+48 2100+132"},
    {21, "0400+207 2000+112 20A0+48 2100+132"},
    {22, "0530+96 FB13+5"},
    {23, "0600+256 FB50+688 FE70+144"},
    {24, "05B0+80 2000+112 20A0+48 2100+132 FB1D+51"},
#include "model/text/embed_long_rows.inc"
};

std::vector<uint16_t> ParseRow(std::string_view text)
{
    // Entries are read one by one: "002E+1 0030+10" gives 2E and then 30 to 39. The set sorts the
    // codes and drops repeats where ranges overlap.
    std::set<uint16_t> codes;
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        unsigned first = 0, count = 0;
        at = std::from_chars(at, end, first, 16).ptr;
        if (at < end && *at == '+') at = std::from_chars(at + 1, end, count).ptr;
        // The sum is tested before the cast, so a range running past FFFF ends there instead of
        // wrapping round to 0.
        for (unsigned i = 0; i < count && first + i <= 0xFFFF; ++i) codes.insert(uint16_t(first + i));
        while (at < end && *at == ' ') ++at;
    }
    return {codes.begin(), codes.end()};
}

} // namespace

const std::vector<uint16_t>& EmbedRowCodes(uint16_t id)
{
    static std::array<std::vector<uint16_t>, zelEmbedCharacterSet::kRowCount> rows;
    static std::once_flag parsed;
    // Threads may ask at the same time; after this call the rows are only read, so the references
    // handed out stay good.
    std::call_once(parsed, [] {
        // Ids index the array directly, so a row's id must be below kRowCount. An id without a row
        // keeps an empty vector.
        for (const RowText& row : kRows) rows[row.id] = ParseRow(row.ranges);
    });
    static const std::vector<uint16_t> kNone;
    return id < rows.size() ? rows[id] : kNone;
}

void zelEmbedCharacterSet::CopyTo(zelEmbedCharacterSet& target) const
{
    target.rangeIds.insert(rangeIds.begin(), rangeIds.end());
    target.extraCodes = extraCodes;
}

std::set<uint16_t> zelEmbedCharacterSet::GetCodes() const
{
    std::set<uint16_t> codes(extraCodes.begin(), extraCodes.end());
    for (const uint16_t id : rangeIds) {
        const std::vector<uint16_t>& row = EmbedRowCodes(id);
        codes.insert(row.begin(), row.end());
    }
    return codes;
}

} // namespace kvx
