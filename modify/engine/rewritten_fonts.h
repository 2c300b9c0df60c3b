// Fonts made for replaced texts: a DefineFont2 body of a font embedded for
// an edit text gets a distinct name, so that the player does not take it
// for the installed face of the same name.
#pragma once

#include <cstdint>
#include <vector>

// The DefineFont2 body (id, flags, language, name length, name, rest) with
// "(M<n>)" after its name. The name is cut, at a character boundary, so
// that it and the suffix fit the one-byte length; a body too short to hold
// its name comes back unchanged.
namespace kvx {

std::vector<uint8_t> ExtendFontName(const std::vector<uint8_t>& body, int n);

} // namespace kvx
