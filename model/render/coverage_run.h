// One horizontal interval of a pixel row with the colour records each of
// its sub-rows showed there. The runs of a row cover the clip width
// without gaps.
#pragma once

#include <cstdint>

namespace kvx {

struct ColorRecord;

inline constexpr int kRunSubRows = 4;
// Records kept per sub-row, topmost first; further ones overwrite the last slot.
inline constexpr int kRunSlots = 12;

struct CoverageRun {
    // [x0, x1) in quarter pixels.
    int32_t x0 = 0;
    int32_t x1 = 0;
    CoverageRun* next = nullptr;
    // Sub-rows recorded so far (0..4).
    uint8_t rowCount = 0;
    // OR of the kinds of the recorded records; 0: all solid.
    uint8_t kindFlags = 0;
    // Every recorded sub-row holds the same records.
    bool uniform = true;
    // A see-through record was recorded over others or over the background.
    bool stacked = false;
    uint8_t counts[kRunSubRows] = {};
    ColorRecord* records[kRunSubRows][kRunSlots] = {};
};

} // namespace kvx
