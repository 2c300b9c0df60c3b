#include "model/render/stack_compositing.h"

#include "model/render/color_record.h"
#include "model/render/paint_row.h"

#include <algorithm>

namespace kvx {

void CompositeStack(PaintRow& row, int32_t x0, int32_t x1, ColorRecord* const* records, int count)
{
    if (count <= 0) return;
    if (count == 1 && records[0]->kind == RecordKind::Bitmap) {
        // A lone bitmap blends its colours onto the target in their packed form.
        records[0]->spanPainter(*records[0], row, x0, x1);
        return;
    }
    PixelWords* buffer = row.work;
    for (int32_t x = x0; x < x1; x += kWorkPixels) {
        const int32_t end = std::min<int32_t>(x + kWorkPixels, x1);
        const int n = int(end - x);
        ColorRecord& bottom = *records[count - 1];
        int next = count - 2;  // the lowest record not yet applied
        if (!bottom.transparent && bottom.kind == RecordKind::Solid) {
            // Solid records directly above an opaque solid one merge into one colour.
            PixelWords merged = bottom.colour;
            for (; next >= 0 && records[next]->kind == RecordKind::Solid; --next)
                merged = BlendOver(merged, records[next]->colour);
            std::fill(buffer, buffer + n, merged);
        } else {
            if (bottom.transparent) row.Read(x, n, buffer);
            bottom.compositePainter(bottom, row, x, end, buffer);
        }
        for (; next >= 0; --next) records[next]->compositePainter(*records[next], row, x, end, buffer);
        row.Write(x, n, buffer);
    }
}

} // namespace kvx
