/*
 * Turns the kept body of a morph shape tag into two ordinary shapes, one for each end of the
 * tween, and copies and streams them as a pair. ParseFromSwf reads the body once, then walks fills
 * and lines; each SWF style yields a start and an end style that are pushed together, so one index
 * names both ends in the two lists. Edges are converted separately for each end. The form must be
 * set before parsing, as it chooses how the body is read, and the library must already hold the
 * images, as bitmap fills are resolved by id on the spot.
 */
#include "model/shape/morph_shape.h"

#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/value/swf_conversions.h"
#include "swf/records/morph_shape.h"
#include "swf/records/record_reader.h"

namespace kvx {

namespace {

// A missing image shows as this colour.
const zelColor kMissingBitmap(255, 0, 0);

Rect RectFromSwf(const kvx::TwipsRect& swf)
{
    Rect rect;
    rect.Set(swf.xmin, swf.ymin, swf.xmax, swf.ymax);
    return rect;
}

zelMatrix Matrix(const SWFMatrix& swf)
{
    zelMatrix matrix;
    MatrixFromSwf(swf, matrix);
    return matrix;
}

// Called twice per fill, once for each end. Spread and interpolation are shared, while the focal
// point, ratios and colours come from the end asked for, so both gradients get the same number of
// records in the same order.
std::unique_ptr<zelGradient> Gradient(const kvx::MorphGradient& swf, const zelMatrix& matrix, bool end)
{
    auto gradient = std::make_unique<zelGradient>();
    gradient->matrix = matrix;
    gradient->spreadMode = swf.spreadMode;
    gradient->interpolationMode = (swf.interpolationMode & 1) ? 1 : 0;
    gradient->focalPoint = end ? swf.endFocalPoint : swf.startFocalPoint;
    for (const kvx::MorphGradRecord& record : swf.records)
        gradient->records.push_back(end ? std::make_unique<zelGradientRecord>(record.endRatio,
                                                                              zelColor::FromArgb(record.endColor))
                                        : std::make_unique<zelGradientRecord>(record.startRatio,
                                                                              zelColor::FromArgb(record.startColor)));
    return gradient;
}

// Gradient and solid fills return early, and whatever is left is handled as a bitmap fill. swfType
// keeps the exact SWF kind, since type is coarser: every gradient that is not linear becomes
// radial.
void FillPairFromSwf(const kvx::MorphFillStyle& swf, zelFillStyle& start, zelFillStyle& end)
{
    start.swfType = end.swfType = swf.type;
    if (kvx::IsGradientFill(swf.type)) {
        start.type = end.type = swf.type == kvx::FillType::kLinearGradient ? FillLinearGradient : FillRadialGradient;
        start.gradientMatrix = Matrix(swf.startMatrix);
        end.gradientMatrix = Matrix(swf.endMatrix);
        start.gradient = Gradient(swf.gradient, start.gradientMatrix, false);
        end.gradient = Gradient(swf.gradient, end.gradientMatrix, true);
        return;
    }
    if (kvx::IsSolidFill(swf.type)) {
        start.type = end.type = FillSolid;
        start.color = zelColor::FromArgb(swf.startColor);
        end.color = zelColor::FromArgb(swf.endColor);
        return;
    }
    zelObj* found = zelDataKeeper::Instance().Library().FindComponent(swf.bitmapId);
    // The type check is what makes the cast below valid, as the id may belong to another kind of
    // component. Both ends then point at the same library image.
    if (found && found->IsType(GObjImage)) {
        // Clipped and unsmoothed bitmaps keep their kind.
        const zelFillType type = FillTypeFromSwf(swf.type);
        start.type = end.type = type == FillNone ? FillRepeatingBitmap : type;
        start.bitmap = end.bitmap = static_cast<zelImage*>(found);
    } else {
        start.type = end.type = FillSolid;
        start.color = end.color = kMissingBitmap;
    }
    start.bitmapMatrix = Matrix(swf.startMatrix);
    end.bitmapMatrix = Matrix(swf.endMatrix);
}

// The cap and join codes of MORPHLINESTYLE2 in the model's coding (cap 0
// none, 1 round, 2 square; join 0 miter, 1 round, 2 bevel).
uint8_t CapCode(uint8_t swfCap)
{
    // SWF has 0 round, 1 none, 2 square, so 1 becomes 0, 2 stays 2, and 0 or an unknown code
    // becomes 1, round.
    return swfCap == 1 ? 0 : swfCap == 2 ? 2 : 1;
}

uint8_t JoinCode(uint8_t swfJoin)
{
    // SWF has 0 round, 1 bevel, 2 miter, so 2 becomes 0, 1 becomes 2, and the rest become 1,
    // round.
    return swfJoin == 1 ? 2 : swfJoin == 2 ? 0 : 1;
}

void LinePairFromSwf(const kvx::MorphLineStyle& swf, int form, zelLineStyle& start, zelLineStyle& end)
{
    start.width = swf.startWidth;
    end.width = swf.endWidth;
    if (form == 2) {
        for (zelLineStyle* style : {&start, &end}) {
            style->miterLimit = swf.stroke.miterLimit.value_or(zelLineStyle::kDefaultMiterLimit);
            style->cap = CapCode(swf.stroke.endCap);
            style->join = JoinCode(swf.stroke.join);
            style->pixelHinting = swf.stroke.pixelHinting ? 1 : 0;
            style->scaleFlags = uint8_t((swf.stroke.noVScale ? 1 : 0) | (swf.stroke.noHScale ? 2 : 0));
        }
    }
    // A filled stroke takes its paint from the fill pair, and its colours are not set.
    if (form == 2 && swf.fill) {
        start.fill = std::make_unique<zelFillStyle>();
        end.fill = std::make_unique<zelFillStyle>();
        FillPairFromSwf(*swf.fill, *start.fill, *end.fill);
        return;
    }
    start.color = zelColor::FromArgb(swf.startColor);
    end.color = zelColor::FromArgb(swf.endColor);
}

// Style changes keep their moves and style indices; new style lists, which
// morph edges do not have, are left out.
void RecordsFromSwf(const kvx::Shape& swf, zelShape& shape)
{
    for (const kvx::ShapeRecord& record : swf.records) {
        // A null edge is taken to mean a style change; std::get would throw for any other kind of
        // record.
        if (std::unique_ptr<zelShapeRecord> edge = EdgeFromSwf(record)) {
            shape.records.push_back(std::move(edge));
            continue;
        }
        const auto& swfChange = std::get<kvx::StyleChangeRecord>(record);
        auto change = std::make_unique<zelShapeRecordChange>();
        if (swfChange.moveTo) {
            change->stateMoveTo = 1;
            change->moveX = swfChange.moveTo->x;
            change->moveY = swfChange.moveTo->y;
        }
        // The state flag marks the field as present, apart from its value: an index of 0, which
        // selects no style, still sets the flag, while an absent field leaves both alone.
        if (swfChange.fillStyle0) change->stateFillStyle0 = 1, change->fillStyle0 = int32_t(*swfChange.fillStyle0);
        if (swfChange.fillStyle1) change->stateFillStyle1 = 1, change->fillStyle1 = int32_t(*swfChange.fillStyle1);
        if (swfChange.lineStyle) change->stateLineStyle = 1, change->lineStyle = int32_t(*swfChange.lineStyle);
        shape.records.push_back(std::move(change));
    }
}

} // namespace

zelMorphShape::zelMorphShape() : start_(std::make_unique<zelShape>()), end_(std::make_unique<zelShape>())
{
    type = GObjMorphShape;
    start_->morphPart = end_->morphPart = true;
}

zelMorphShape::~zelMorphShape() = default;

void zelMorphShape::WriteToBinStream(oBinStream& out) const
{
    zelObj::WriteToBinStream(out);
    start_->WriteToBinStream(out);
    end_->WriteToBinStream(out);
}

// Reads in the order WriteToBinStream wrote and stops at the first part that fails. The form is
// not in the stream, so the object keeps the one it had.
bool zelMorphShape::ReadFromBinStream(iBinStream& in)
{
    return zelObj::ReadFromBinStream(in) && start_->ReadFromBinStream(in) && end_->ReadFromBinStream(in);
}

// A target that is no morph shape gets just the zelObj part and still returns 1; -1 means that
// part failed.
int zelMorphShape::Copy(zelObj* target) const
{
    if (zelObj::Copy(target) < 0) return -1;
    auto* morph = dynamic_cast<zelMorphShape*>(target);
    if (!morph || morph == this) return 1;
    start_->Copy(morph->start_.get());
    end_->Copy(morph->end_.get());
    morph->form = form;
    return 1;
}

std::unique_ptr<zelObj> zelMorphShape::Clone() const
{
    auto copy = std::make_unique<zelMorphShape>();
    Copy(copy.get());
    return copy;
}

void zelMorphShape::GetUsedComponents(std::vector<zelObj*>& components) const
{
    // The end shape's styles pair with the start shape's and name the same images.
    start_->GetUsedComponents(components);
}

void zelMorphShape::ParseFromSwf()
{
    // The loops below append, so without this a second parse would double the lists: 3 fills would
    // become 6.
    start_->ClearRecords();
    end_->ClearRecords();
    kvx::RecordReader in(TagBytes());
    const kvx::DefineMorphShapeRecord swf = kvx::ReadMorphShapeAfterId(in, form == 2 ? 2 : 1);
    start_->bounds = RectFromSwf(swf.startBounds);
    end_->bounds = RectFromSwf(swf.endBounds);
    bounds = RectFromSwf(kvx::Union(swf.startBounds, swf.endBounds));
    for (const kvx::MorphFillStyle& style : swf.fillStyles) {
        auto start = std::make_unique<zelFillStyle>();
        auto end = std::make_unique<zelFillStyle>();
        FillPairFromSwf(style, *start, *end);
        start_->fillStyles.push_back(std::move(start));
        end_->fillStyles.push_back(std::move(end));
    }
    for (const kvx::MorphLineStyle& style : swf.lineStyles) {
        auto start = std::make_unique<zelLineStyle>();
        auto end = std::make_unique<zelLineStyle>();
        LinePairFromSwf(style, swf.version, *start, *end);
        start_->lineStyles.push_back(std::move(start));
        end_->lineStyles.push_back(std::move(end));
    }
    RecordsFromSwf(swf.startEdges, *start_);
    // Without end edges the end shape has styles and bounds but no records.
    if (swf.endEdges) RecordsFromSwf(*swf.endEdges, *end_);
}

} // namespace kvx
