// The label that names a font's glyph shape symbol after its character.
#pragma once

#include <cstdint>
#include <string>

namespace kvx {

// "space" for 32; the decimal value for codes below 32, from 128 to 255 and
// for surrogate halves; otherwise the character as standard UTF-8 (codes of
// movies before SWF 6 above 255 are double-byte characters of the legacy
// code page, lead byte high).
std::string GlyphLabel(uint16_t code, bool unicodeCodes);

} // namespace kvx
