// Painting by coverage cells: each edge adds its weight, once a sub-row,
// to the cell of its record's plane where it crosses; a running sum along
// the sub-row then tells which samples lie inside. Used while every record
// is solid and no two overlap, where it gives the walk's own picture
// without keeping a fill stack per edge.
#pragma once

#include "model/render/active_edge.h"

#include <cstddef>
#include <cstdint>

namespace kvx {

// Records (planes) a pass may have and still be painted by cells.
inline constexpr int kMaxCellRecords = 8;
// Bytes of cells one band of sub-rows may take, all planes together.
inline constexpr size_t kCellBandBytes = size_t(2048) << 10;

// Cells pay where the edges cross the sub-rows often: the walk's cost grows
// with each crossing, the cells' mostly with the columns summed. Counted
// on the edges' box, they pay from one crossing per this many columns.
inline constexpr int64_t kCellColumnsPerCrossing = 64;

struct CellEdge {
    ActiveEdge edge;
    RasterEdge* source = nullptr;
    // The next sub-row to count.
    int32_t y = 0;
    // Weights added to the planes, 0 for none: toggles add 1, winding
    // edges their direction.
    int32_t weight0 = 0;
    int32_t weight1 = 0;
    uint8_t plane0 = 0;
    uint8_t plane1 = 0;
};

} // namespace kvx
