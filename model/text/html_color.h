// Colours and numbers of the HTML text of edit texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "#RRGGBB" as the rich text's colour 0x00BBGGRR; any other text, or one
// whose digits are not hexadecimal, is black (0).
namespace kvx {

int32_t ParseHtmlColor(std::u16string_view text);
// The number in `digits` (0-9 then A-Z, either case, an optional fraction
// after ".") from radix `from` to radix `to`, upper case; a fraction gets
// exactly 10 digits. Empty for a radix outside 2-36 or a digit the radix
// lacks. The whole part saturates at 2^64 - 1.
std::u16string ConvertRadix(std::u16string_view digits, int from, int to);

} // namespace kvx
