// embed-rows: writes model/text/embed_long_rows.inc, the long rows of the
// embedded character sets (the East Asian ones), to standard output:
//   build/debug/tools/embed-rows > model/text/embed_long_rows.inc
//
// The authoring tool's own lists of these rows are not known. Each row is
// made instead from a documented legacy code page through glibc's iconv:
// every character the code page holds in the given lead-byte range (and
// its 7-bit characters where the row has them). The file keeps, beside
// each row, the size and first ranges that the authoring tool's row is
// known to have, so the distance stays visible.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace kvx {

namespace {

struct Row {
    int id;
    const char* what;
    const char* codePage;
    int leadFirst, leadLast;  // lead bytes of the double-byte characters
    bool sevenBit;
    const char* reference;  // what the authoring tool's row is known to hold
};

constexpr Row kRows[] = {
    {5, "traditional Chinese, all", "CP950", 0x81, 0xFE, false,
     "2196 ranges, 13746 codes, from 00B7+1 2014+1 2018+2 3000+64 4E00+2"},
    {6, "traditional Chinese, level 1", "CP950", 0xA1, 0xC6, false,
     "3673 ranges, 5609 codes, from 0028+2 0085+1 00B7+1 2010+15"},
    {7, "traditional Chinese with the Hong Kong characters", "BIG5-HKSCS", 0x81, 0xFE, true,
     "4516 ranges, 18399 codes, from 0000+128 00A7+2 00AF+3"},
    {9, "Korean without Hanja", "EUC-KR", 0xA1, 0xC8, true,
     "1740 ranges, 3343 codes, from 0000+128 00A1+1 00A4+1"},
    {12, "Japanese, level 1 kanji", "CP932", 0x81, 0x98, false,
     "2381 ranges, 3174 codes, from 00A7+2 00B0+2 00B4+1"},
    {13, "Japanese, all", "CP932", 0x81, 0xFC, true,
     "4247 ranges, 7517 codes, from 0000+128 00A7+2 00B0+2 0391+17"},
};

// The single UTF-16 unit a byte sequence stands for; none for a sequence
// the code page does not hold or one that gives more than one unit.
bool Convert(iconv_t cd, const std::string& bytes, uint16_t& unit)
{
    char out[8];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outPos = out;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &outPos, &outLeft) == size_t(-1) || inLeft != 0 || outPos - out != 2) return false;
    unit = uint16_t(uint8_t(out[0]) | uint8_t(out[1]) << 8);
    return true;
}

std::set<uint16_t> Codes(const Row& row)
{
    std::set<uint16_t> codes;
    iconv_t cd = iconv_open("UTF-16LE", row.codePage);
    if (cd == iconv_t(-1)) return codes;
    uint16_t unit = 0;
    if (row.sevenBit)
        for (int c = 0; c < 0x80; ++c)
            if (Convert(cd, std::string(1, char(c)), unit)) codes.insert(unit);
    for (int lead = row.leadFirst; lead <= row.leadLast; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (Convert(cd, {char(lead), char(trail)}, unit) && unit >= 0x80) codes.insert(unit);
    iconv_close(cd);
    return codes;
}

// "first+count" in hex and decimal, as the short rows are written.
std::string Ranges(const std::set<uint16_t>& codes, size_t& count)
{
    std::string text;
    count = 0;
    for (auto it = codes.begin(); it != codes.end();) {
        const uint16_t first = *it;
        unsigned length = 0;
        while (it != codes.end() && *it == first + length) ++it, ++length;
        char range[16];
        std::snprintf(range, sizeof range, "%s%04X+%u", text.empty() ? "" : " ", first, length);
        text += range;
        ++count;
    }
    return text;
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    std::printf("// The long rows of the embedded character sets, made by tools/embed_rows from\n"
                "// legacy code pages through iconv; do not edit. Each row: its id and its\n"
                "// ranges, \"first+count\" with the first code in hex.\n");
    for (const Row& row : kRows) {
        const std::set<uint16_t> codes = Codes(row);
        if (codes.empty()) {
            std::fprintf(stderr, "embed-rows: iconv has no %s\n", row.codePage);
            return 1;
        }
        size_t ranges = 0;
        const std::string text = Ranges(codes, ranges);
        std::printf("// %d: %s, from %s: %zu ranges, %zu codes.\n//    The authoring tool's row: %s.\n", row.id,
                    row.what, row.codePage, ranges, codes.size(), row.reference);
        std::printf("{%d, \"%s\"},\n", row.id, text.c_str());
    }
    return 0;
}
