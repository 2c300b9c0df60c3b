#include "util/base64.h"

#include <array>

namespace {

constexpr int8_t kNotBase64 = -1;
constexpr int8_t kSpace = -2;

constexpr std::array<int8_t, 256> MakeTable()
{
    std::array<int8_t, 256> table{};
    table.fill(kNotBase64);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i) table[uint8_t(alphabet[i])] = int8_t(i);
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) table[uint8_t(c)] = kSpace;
    return table;
}

constexpr std::array<int8_t, 256> kTable = MakeTable();

} // namespace

bool Base64Decode(std::string_view text, std::vector<uint8_t>& out)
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
    if (count == 2) out.push_back(uint8_t(group >> 4));
    if (count == 3) {
        out.push_back(uint8_t(group >> 10));
        out.push_back(uint8_t(group >> 2));
    }
    return true;
}
