/*
 * Encodes bytes as Base64 and decodes them in a lenient and a checked form. Both decoders share
 * one lookup table built at compile time, in which negative values mark characters that carry no
 * data. The lenient form works on groups of four characters and turns unknown ones into zero bits,
 * while the checked form gathers six bits at a time and gives up at the first character it does
 * not accept.
 */
#include "util/base64.h"

#include <array>

namespace kvx {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kNotBase64 = -1;
constexpr int8_t kSpace = -2;

// Indexed by unsigned byte, so characters above 7F are not negative indexes. Whitespace gets a
// mark of its own because only the checked decoder tells it from other foreign characters.
constexpr std::array<int8_t, 256> MakeTable()
{
    std::array<int8_t, 256> table{};
    table.fill(kNotBase64);
    for (int8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) table[static_cast<unsigned char>(c)] = kSpace;
    return table;
}

constexpr std::array<int8_t, 256> kTable = MakeTable();

// The lenient decoder counts every character outside the alphabet as 0.
uint32_t ValueOf(char c)
{
    const int8_t value = kTable[static_cast<unsigned char>(c)];
    return value < 0 ? 0 : uint32_t(value);
}

} // namespace

std::string Base64Encode(const uint8_t* data, size_t length)
{
    std::string text;
    text.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // Three bytes form 24 bits, read back as four 6-bit indexes: "Man" is 4D616E, giving 19,
        // 22, 5, 46 and so "TWFu".
        const uint32_t group = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += kAlphabet[group >> 6 & 63];
        text += kAlphabet[group & 63];
    }
    if (const size_t rest = length - i; rest > 0) {
        // Missing bytes count as zero bits and their characters become "=": "M" gives "TQ==", "Ma"
        // gives "TWE=".
        const uint32_t group = uint32_t(data[i]) << 16 | (rest == 2 ? uint32_t(data[i + 1]) << 8 : 0);
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

std::string Base64Decode(const char* text, size_t length, size_t& outLength)
{
    std::string bytes;
    bytes.reserve(length / 4 * 3 + 3);
    size_t i = 0;
    while (i < length) {
        if (text[i] == '\r' || text[i] == '\n') {
            ++i;
            continue;
        }
        // A group cut short by the length keeps only the characters it has.
        const size_t have = length - i < 4 ? length - i : 4;
        char group[4] = {'=', '=', '=', '='};
        for (size_t k = 0; k < have; ++k) group[k] = text[i + k];
        i += have;
        // A lone character holds six bits, less than a byte, so it is dropped.
        if (have < 2) break;
        const uint32_t bits = ValueOf(group[0]) << 18 | ValueOf(group[1]) << 12 |
                              (group[2] == '=' ? 0 : ValueOf(group[2]) << 6) |
                              (group[2] == '=' || group[3] == '=' ? 0 : ValueOf(group[3]));
        bytes += char(bits >> 16);
        // Padding ends the group, not the decoding: "TQ==TQ==" gives "MM".
        if (group[2] == '=') continue;
        bytes += char(bits >> 8 & 0xFF);
        if (group[3] == '=') continue;
        bytes += char(bits & 0xFF);
    }
    outLength = bytes.size();
    return bytes;
}

bool Base64DecodeChecked(std::string_view text, std::vector<uint8_t>& out)
{
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t group = 0;
    int count = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] != '='; ++i) {
        const int8_t value = kTable[uint8_t(text[i])];
        if (value == kSpace) continue;
        if (value == kNotBase64) {
            out.clear();
            return false;
        }
        group = group << 6 | uint32_t(value);
        if (++count == 4) {
            out.push_back(uint8_t(group >> 16));
            out.push_back(uint8_t(group >> 8));
            out.push_back(uint8_t(group));
            group = 0;
            count = 0;
        }
    }
    // After the first "=" only more of them or whitespace may follow.
    for (; i < text.size(); ++i) {
        if (text[i] != '=' && kTable[uint8_t(text[i])] != kSpace) {
            out.clear();
            return false;
        }
    }
    if (count == 1) {
        out.clear();
        return false;
    }
    // The tail's size comes from the characters counted, not from the "=" signs. "TQ" holds 12
    // bits, 19 << 6 | 16 = 1232, and dropping the low four gives 77, "M". Three characters hold 18
    // bits, of which the low two are dropped.
    if (count == 2) out.push_back(uint8_t(group >> 4));
    if (count == 3) {
        out.push_back(uint8_t(group >> 10));
        out.push_back(uint8_t(group >> 2));
    }
    return true;
}

} // namespace kvx
