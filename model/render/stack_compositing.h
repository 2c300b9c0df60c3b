// Painting a stack of colour records over a span of the target row.
#pragma once

#include <cstdint>

namespace kvx {

struct ColorRecord;
struct PaintRow;

// Records topmost first, `count` of them (at least 1), over pixels [x0, x1)
// of the row, in pieces of the work buffer's size.
void CompositeStack(PaintRow& row, int32_t x0, int32_t x1, ColorRecord* const* records, int count);

} // namespace kvx
