/*
 * Converts the records of a glyph one by one, in their order, and appends them to a model shape;
 * edges go through EdgeFromSwf.
 */
#include "model/shape/swf_shape_records.h"

#include "model/shape/shape.h"

#include <variant>

namespace kvx {

namespace {

// An optional that holds a value sets its state flag, even if the value is 0 for no style; an
// absent one leaves both at 0, so the two cases stay apart.
std::unique_ptr<zelShapeRecord> ModelStyleChange(const kvx::StyleChangeRecord& swf)
{
    auto change = std::make_unique<zelShapeRecordChange>();
    if (swf.moveTo) {
        change->stateMoveTo = 1;
        change->moveX = swf.moveTo->x;
        change->moveY = swf.moveTo->y;
    }
    if (swf.fillStyle0) {
        change->stateFillStyle0 = 1;
        change->fillStyle0 = int32_t(*swf.fillStyle0);
    }
    if (swf.fillStyle1) {
        change->stateFillStyle1 = 1;
        change->fillStyle1 = int32_t(*swf.fillStyle1);
    }
    if (swf.lineStyle) {
        change->stateLineStyle = 1;
        change->lineStyle = int32_t(*swf.lineStyle);
    }
    return change;
}

} // namespace

void AppendGlyphRecords(const kvx::Shape& glyph, zelShape& shape)
{
    for (const kvx::ShapeRecord& record : glyph.records) {
        const auto* change = std::get_if<kvx::StyleChangeRecord>(&record);
        shape.records.push_back(change ? ModelStyleChange(*change) : EdgeFromSwf(record));
    }
}

} // namespace kvx
