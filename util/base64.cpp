#include "util/base64.h"

#include <array>

namespace kvx {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<uint8_t, 256> MakeValues()
{
    std::array<uint8_t, 256> values{};
    for (uint8_t i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
    return values;
}

constexpr std::array<uint8_t, 256> kValues = MakeValues();

uint32_t ValueOf(char c) { return kValues[static_cast<unsigned char>(c)]; }

} // namespace

std::string Base64Encode(const uint8_t* data, size_t length)
{
    std::string text;
    text.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const uint32_t group = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += kAlphabet[group >> 6 & 63];
        text += kAlphabet[group & 63];
    }
    if (const size_t rest = length - i; rest > 0) {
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
        if (have < 2) break;
        const uint32_t bits = ValueOf(group[0]) << 18 | ValueOf(group[1]) << 12 |
                              (group[2] == '=' ? 0 : ValueOf(group[2]) << 6) |
                              (group[2] == '=' || group[3] == '=' ? 0 : ValueOf(group[3]));
        bytes += char(bits >> 16);
        if (group[2] == '=') continue;
        bytes += char(bits >> 8 & 0xFF);
        if (group[3] == '=') continue;
        bytes += char(bits & 0xFF);
    }
    outLength = bytes.size();
    return bytes;
}

} // namespace kvx
