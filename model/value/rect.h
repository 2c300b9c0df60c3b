// The model's integer rectangle in twips: left, top, right, bottom.
#pragma once

#include <cstdint>

namespace kvx {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    void Clear() { *this = Rect(); }
    void Set(int32_t l, int32_t t, int32_t r, int32_t b) { left = l, top = t, right = r, bottom = b; }
    // Swaps left and right, top and bottom, where they are the wrong way round.
    void Normalize();
    // Normalise first, then the extent; an extent past the int32 range
    // (opposite edges at both ends of it) is clamped to it.
    int32_t Width();
    int32_t Height();
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace kvx
