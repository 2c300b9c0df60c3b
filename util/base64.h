// Base64 text (the standard alphabet) to bytes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Whitespace between the characters is passed over and "=" ends the data.
// False, with `out` empty, for any other character outside the alphabet or
// a last group of a single character. `out` is sized once from the text's
// length, so decoding needs no more memory than three quarters of it.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);
