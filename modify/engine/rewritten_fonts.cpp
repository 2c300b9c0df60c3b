/*
 * Rebuilds a DefineFont2 body with a numbered suffix on its font name, copying the bytes around
 * the name unchanged.
 */
#include "modify/engine/rewritten_fonts.h"

#include <string>

namespace kvx {

namespace {

constexpr size_t kNameAt = 5;  // id, flags, language, name length
constexpr size_t kMaxName = 255;

bool IsContinuationByte(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::vector<uint8_t> ExtendFontName(const std::vector<uint8_t>& body, int n)
{
    if (body.size() < kNameAt) return body;
    const size_t nameLength = body[kNameAt - 1];
    if (body.size() < kNameAt + nameLength) return body;
    const std::string suffix = "(M" + std::to_string(n) + ")";
    // With "(M3)", 4 bytes long, at most 251 bytes of the name stay. If the cut falls inside a
    // UTF-8 character, the loop below moves it back to that character's first byte.
    size_t kept = std::min(nameLength, kMaxName - suffix.size());
    while (kept > 0 && kept < nameLength && IsContinuationByte(body[kNameAt + kept])) --kept;

    std::vector<uint8_t> extended(body.begin(), body.begin() + kNameAt);
    // The last byte copied is the name's length: "Arial" with "(M3)" turns 5 into 9.
    extended.back() = uint8_t(kept + suffix.size());
    extended.insert(extended.end(), body.begin() + kNameAt, body.begin() + kNameAt + kept);
    extended.insert(extended.end(), suffix.begin(), suffix.end());
    extended.insert(extended.end(), body.begin() + kNameAt + nameLength, body.end());
    return extended;
}

} // namespace kvx
