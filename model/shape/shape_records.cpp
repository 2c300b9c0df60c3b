/*
 * Streams, copies and creates the records of a shape, and turns edges of the SWF layer into them.
 * A record does not write its kind, so whoever reads one must know the kind, get an empty record
 * from Make and let that read itself. Writers and readers come in pairs that must keep the same
 * fields in the same order, or all that follows in the stream is misread. The style lists of both
 * sorts go through one pair of templates.
 */
#include "model/shape/shape_records.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <variant>

namespace kvx {

namespace {

// The smallest streamed styles: a fill style's type; a line style's colour and width.
constexpr uint64_t kMinFillStyleBytes = 4;
constexpr uint64_t kMinLineStyleBytes = 8;

// The smallest size of a style goes along with the count so that the check can weigh one against
// the other: 1000 fill styles need at least 4000 bytes. If a style fails to read it is dropped,
// while those before it stay in the list.
template <typename Style>
bool ReadStyles(iBinStream& in, std::vector<std::unique_ptr<Style>>& styles, uint64_t minBytes, const char* what)
{
    int32_t count = 0;
    in.ReadInt32(count);
    if (!in.CheckCount(count, minBytes, what)) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto style = std::make_unique<Style>();
        if (!style->ReadFromBinStream(in)) return false;
        styles.push_back(std::move(style));
    }
    return true;
}

// The list must hold no null, since each entry is called directly.
template <typename Style>
void WriteStyles(oBinStream& out, const std::vector<std::unique_ptr<Style>>& styles)
{
    out.WriteInt32(int32_t(styles.size()));
    for (const auto& style : styles) style->WriteToBinStream(out);
}

} // namespace

void WriteFillStyles(oBinStream& out, const std::vector<std::unique_ptr<zelFillStyle>>& styles)
{
    WriteStyles(out, styles);
}

bool ReadFillStyles(iBinStream& in, std::vector<std::unique_ptr<zelFillStyle>>& styles)
{
    return ReadStyles(in, styles, kMinFillStyleBytes, "fill style");
}

void WriteLineStyles(oBinStream& out, const std::vector<std::unique_ptr<zelLineStyle>>& styles)
{
    WriteStyles(out, styles);
}

bool ReadLineStyles(iBinStream& in, std::vector<std::unique_ptr<zelLineStyle>>& styles)
{
    return ReadStyles(in, styles, kMinLineStyleBytes, "line style");
}

// The record comes with default values, to be filled by ReadFromBinStream. ShapeRecordNone gives
// null like any unknown number, so the result needs a test before use.
std::unique_ptr<zelShapeRecord> zelShapeRecord::Make(int32_t kind)
{
    switch (kind) {
    case ShapeRecordStyleChange: return std::make_unique<zelShapeRecordChange>();
    case ShapeRecordStraightEdge: return std::make_unique<zelShapeRecordEdgeStraight>();
    case ShapeRecordCurvedEdge: return std::make_unique<zelShapeRecordEdgeCurved>();
    default: return nullptr;
    }
}

// Every field is written whatever the flags say, which keeps the layout fixed: ten integers make
// 40 bytes, and two empty lists add a 4-byte count each, 48 in all.
void zelShapeRecordChange::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(stateNewStyles).WriteInt32(stateLineStyle).WriteInt32(stateFillStyle0);
    out.WriteInt32(stateFillStyle1).WriteInt32(stateMoveTo);
    out.WriteInt32(moveX).WriteInt32(moveY);
    out.WriteInt32(fillStyle0).WriteInt32(fillStyle1).WriteInt32(lineStyle);
    WriteFillStyles(out, newFillStyles);
    WriteLineStyles(out, newLineStyles);
}

// The numbers are overwritten but the lists are appended to, so reading twice into one record
// would add to its styles.
bool zelShapeRecordChange::ReadFromBinStream(iBinStream& in)
{
    in.ReadInt32(stateNewStyles).ReadInt32(stateLineStyle).ReadInt32(stateFillStyle0);
    in.ReadInt32(stateFillStyle1).ReadInt32(stateMoveTo);
    in.ReadInt32(moveX).ReadInt32(moveY);
    in.ReadInt32(fillStyle0).ReadInt32(fillStyle1).ReadInt32(lineStyle);
    // Fill styles must be read first, as they were written; if they fail, the line styles are left
    // unread.
    return ReadFillStyles(in, newFillStyles) && ReadLineStyles(in, newLineStyles);
}

// Records cannot be copied and the lists own their styles, so each field is copied by hand and
// each style cloned. A new field has to be added here as well as in the write and the read.
std::unique_ptr<zelShapeRecord> zelShapeRecordChange::Clone() const
{
    auto copy = std::make_unique<zelShapeRecordChange>();
    copy->stateNewStyles = stateNewStyles;
    copy->stateLineStyle = stateLineStyle;
    copy->stateFillStyle0 = stateFillStyle0;
    copy->stateFillStyle1 = stateFillStyle1;
    copy->stateMoveTo = stateMoveTo;
    copy->moveX = moveX;
    copy->moveY = moveY;
    copy->fillStyle0 = fillStyle0;
    copy->fillStyle1 = fillStyle1;
    copy->lineStyle = lineStyle;
    for (const auto& style : newFillStyles) copy->newFillStyles.push_back(style->Clone());
    for (const auto& style : newLineStyles) copy->newLineStyles.push_back(style->Clone());
    return copy;
}

void zelShapeRecordEdgeStraight::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(dx).WriteInt32(dy);
}

bool zelShapeRecordEdgeStraight::ReadFromBinStream(iBinStream& in)
{
    in.ReadInt32(dx).ReadInt32(dy);
    // The reads are not checked singly; the stream's state is asked once after them.
    return in.Good();
}

std::unique_ptr<zelShapeRecord> zelShapeRecordEdgeStraight::Clone() const
{
    return std::make_unique<zelShapeRecordEdgeStraight>(dx, dy);
}

void zelShapeRecordEdgeCurved::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(anchorDx).WriteInt32(anchorDy).WriteInt32(controlDx).WriteInt32(controlDy);
}

bool zelShapeRecordEdgeCurved::ReadFromBinStream(iBinStream& in)
{
    in.ReadInt32(anchorDx).ReadInt32(anchorDy).ReadInt32(controlDx).ReadInt32(controlDy);
    return in.Good();
}

std::unique_ptr<zelShapeRecord> zelShapeRecordEdgeCurved::Clone() const
{
    // The constructor takes the control point first, unlike the stream. All four are int32_t, so
    // swapped pairs would still compile.
    return std::make_unique<zelShapeRecordEdgeCurved>(controlDx, controlDy, anchorDx, anchorDy);
}

std::unique_ptr<zelShapeRecord> EdgeFromSwf(const kvx::ShapeRecord& record)
{
    // get_if gives null for an alternative the record does not hold, so a style change falls
    // through both tests.
    if (const auto* line = std::get_if<kvx::StraightEdgeRecord>(&record))
        return std::make_unique<zelShapeRecordEdgeStraight>(line->dx, line->dy);
    if (const auto* curve = std::get_if<kvx::CurvedEdgeRecord>(&record))
        return std::make_unique<zelShapeRecordEdgeCurved>(curve->controlDx, curve->controlDy, curve->anchorDx,
                                                          curve->anchorDy);
    return nullptr;
}

} // namespace kvx
