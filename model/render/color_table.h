// The colour transform of a bitmap fill as a table: 256 entries for red,
// then green, blue and alpha, then a flag byte that selects the
// premultiplied path (un-premultiply, transform, premultiply again).
#pragma once

#include "model/render/fixed_matrix.h"
#include "model/render/pixel_words.h"

#include <cstddef>
#include <cstdint>

namespace kvx {

inline constexpr size_t kColourTableBytes = 1025;

// `table` holds kColourTableBytes. `transparent`: the record can let what
// is below show through, which takes the premultiplied path.
void BuildColourTable(const FixedCxform& cxform, bool transparent, uint8_t* table);
// A premultiplied pixel through the table. Colour channels above the alpha
// (not validly premultiplied) are looked up as if equal to it, so every
// lookup stays inside its channel's 256 entries.
PixelWords ApplyColourTable(const uint8_t* table, const PixelWords& pixel);

} // namespace kvx
