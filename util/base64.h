// Base64 with the standard alphabet and "=" padding (RFC 4648): bitmap fills
// travel as data URIs in the HTML5 and SVG exports, and SVG files given as
// replacements carry them back in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kvx {

// No line breaks; empty input gives empty text.
std::string Base64Encode(const uint8_t* data, size_t length);

// Decodes the first `length` characters of `text`. Carriage returns and line
// feeds are skipped; characters outside the alphabet count as 0. Nothing
// past `length` is read: a last group cut short gives the whole bytes its
// characters hold (two characters one byte, three characters two).
// `outLength` gets the byte count.
std::string Base64Decode(const char* text, size_t length, size_t& outLength);

} // namespace kvx
