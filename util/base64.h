// Base64 with the standard alphabet and "=" padding (RFC 4648): bitmap fills
// travel as data URIs in the HTML5 and SVG exports, and SVG files given as
// replacements carry them back in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// No line breaks; empty input gives empty text.
std::string Base64Encode(const uint8_t* data, size_t length);

// Decodes the first `length` characters of `text`. Carriage returns and line
// feeds are skipped; characters outside the alphabet count as 0. Nothing
// past `length` is read: a last group cut short gives the whole bytes its
// characters hold (two characters one byte, three characters two).
// `outLength` gets the byte count.
std::string Base64Decode(const char* text, size_t length, size_t& outLength);

// The checked form, for text from files (data URIs): whitespace between the
// characters is passed over and "=" ends the data. False, with `out` empty,
// for any other character outside the alphabet or a last group of a single
// character. `out` is sized once from the text's length.
bool Base64DecodeChecked(std::string_view text, std::vector<uint8_t>& out);

} // namespace kvx
