// The DefineShape version a shape needs. Imported shapes keep the version of
// their tag; shapes the program made get the lowest one that holds their
// styles: 3 for transparency, 4 for the gradient modes, focal points,
// more than 8 gradient colours and the LINESTYLE2 fields.
#include "model/shape/shape.h"

#include "swf/records/define_shape.h"

#include <algorithm>

namespace kvx {

namespace {

// Shape 1 counts styles in one byte; 255 and more need the extended count.
constexpr size_t kExtendedStyleCount = 255;
// Shape 1 to 3 gradients hold at most 8 colours.
constexpr size_t kMaxShape3GradientRecords = 8;

int FillNeeds(const zelFillStyle& fill)
{
    int v = fill.HasAlpha() ? 3 : 1;
    if (IsGradientFill(fill.type) && fill.gradient) {
        const zelGradient& g = *fill.gradient;
        if (g.interpolationMode != 0 || g.spreadMode != 0 || g.records.size() > kMaxShape3GradientRecords ||
            g.focalPoint != 0)
            v = 4;
    }
    return v;
}

// Cap and join in the SWF coding: anything but round (0) needs LINESTYLE2.
// Only a line read from a LINESTYLE2 (it keeps its start cap) holds that
// coding; every other line is drawn round and written round.
int LineNeeds(const zelLineStyle& line)
{
    int v = line.HasAlpha() ? 3 : 1;
    const bool shaped = line.startCap && (*line.startCap != 0 || line.cap != 0 || line.join != 0);
    if (line.fill || shaped || line.scaleFlags != 0 || line.pixelHinting != 0) v = 4;
    return v;
}

int StylesNeed(const std::vector<std::unique_ptr<zelFillStyle>>& fills,
               const std::vector<std::unique_ptr<zelLineStyle>>& lines)
{
    int v = 1;
    for (const auto& fill : fills) v = std::max(v, FillNeeds(*fill));
    for (const auto& line : lines) v = std::max(v, LineNeeds(*line));
    if (fills.size() >= kExtendedStyleCount || lines.size() >= kExtendedStyleCount) v = std::max(v, 2);
    return v;
}

} // namespace

int zelShape::GetDefineShapeVersion() const
{
    if (morphPart) return 3;
    if (const int version = kvx::DefineShapeVersion(tagCode)) return version;
    int v = StylesNeed(fillStyles, lineStyles);
    // New styles in a style change exist from DefineShape2 on, and they
    // need what the shape's own styles would.
    for (const auto& record : records) {
        if (record->Kind() != ShapeRecordStyleChange) continue;
        const auto& change = static_cast<const zelShapeRecordChange&>(*record);
        if (!change.stateNewStyles && change.newFillStyles.empty() && change.newLineStyles.empty()) continue;
        v = std::max({v, 2, StylesNeed(change.newFillStyles, change.newLineStyles)});
    }
    return v;
}

} // namespace kvx
