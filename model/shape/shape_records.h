// The records of a model shape, in SWF order: style changes, straight edges
// and quadratic curves. Style indexes are 1-based into the active style
// lists, 0 meaning no style, as in SWF.
#pragma once

#include "model/value/fill_style.h"
#include "model/value/line_style.h"
#include "swf/records/shape_records.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class iBinStream;
class oBinStream;

enum zelShapeRecordKind : int32_t {
    ShapeRecordNone = 0,
    ShapeRecordStyleChange = 1,
    ShapeRecordStraightEdge = 2,
    ShapeRecordCurvedEdge = 3,
};

class zelShapeRecord {
public:
    virtual ~zelShapeRecord() = default;
    zelShapeRecord(const zelShapeRecord&) = delete;
    zelShapeRecord& operator=(const zelShapeRecord&) = delete;

    // A new record of the same kind with the same values.
    virtual std::unique_ptr<zelShapeRecord> Clone() const = 0;
    virtual void WriteToBinStream(oBinStream& out) const = 0;
    virtual bool ReadFromBinStream(iBinStream& in) = 0;

    int32_t Kind() const { return kind_; }
    // An empty record of the kind; null for a kind no record has.
    static std::unique_ptr<zelShapeRecord> Make(int32_t kind);

protected:
    explicit zelShapeRecord(int32_t kind) : kind_(kind) {}

private:
    int32_t kind_;
};

class zelShapeRecordChange : public zelShapeRecord {
public:
    zelShapeRecordChange() : zelShapeRecord(ShapeRecordStyleChange) {}

    // Five int32 flags, move x and y, fill style 0 and 1 and line style
    // indexes; int32 count and the new fill styles, the same for the new
    // line styles.
    void WriteToBinStream(oBinStream& out) const override;
    bool ReadFromBinStream(iBinStream& in) override;
    // Copies the new styles too.
    std::unique_ptr<zelShapeRecord> Clone() const override;

    int32_t stateNewStyles = 0;
    int32_t stateLineStyle = 0;
    int32_t stateFillStyle0 = 0;
    int32_t stateFillStyle1 = 0;
    int32_t stateMoveTo = 0;
    int32_t moveX = 0;  // twips, from the shape origin
    int32_t moveY = 0;
    int32_t fillStyle0 = 0;
    int32_t fillStyle1 = 0;
    int32_t lineStyle = 0;
    // With stateNewStyles they replace the active style lists for the
    // records that follow.
    std::vector<std::unique_ptr<zelFillStyle>> newFillStyles;
    std::vector<std::unique_ptr<zelLineStyle>> newLineStyles;
};

class zelShapeRecordEdgeStraight : public zelShapeRecord {
public:
    zelShapeRecordEdgeStraight() : zelShapeRecord(ShapeRecordStraightEdge) {}
    zelShapeRecordEdgeStraight(int32_t dx, int32_t dy) : zelShapeRecord(ShapeRecordStraightEdge), dx(dx), dy(dy) {}

    // int32 dx, dy.
    void WriteToBinStream(oBinStream& out) const override;
    bool ReadFromBinStream(iBinStream& in) override;
    std::unique_ptr<zelShapeRecord> Clone() const override;

    int32_t dx = 0;  // twips
    int32_t dy = 0;
};

class zelShapeRecordEdgeCurved : public zelShapeRecord {
public:
    zelShapeRecordEdgeCurved() : zelShapeRecord(ShapeRecordCurvedEdge) {}
    zelShapeRecordEdgeCurved(int32_t controlDx, int32_t controlDy, int32_t anchorDx, int32_t anchorDy)
        : zelShapeRecord(ShapeRecordCurvedEdge),
          controlDx(controlDx), controlDy(controlDy), anchorDx(anchorDx), anchorDy(anchorDy)
    {
    }

    // int32 anchor dx, dy, then control dx, dy: the anchor comes first.
    void WriteToBinStream(oBinStream& out) const override;
    bool ReadFromBinStream(iBinStream& in) override;
    std::unique_ptr<zelShapeRecord> Clone() const override;

    // The control point from the current point, the anchor from the
    // control point, as in SWF; twips.
    int32_t controlDx = 0;
    int32_t controlDy = 0;
    int32_t anchorDx = 0;
    int32_t anchorDy = 0;
};

// A straight or curved edge of the SWF layer as the model's record; null
// for a style change, whose styles only the caller can resolve.
std::unique_ptr<zelShapeRecord> EdgeFromSwf(const kvx::ShapeRecord& record);

// The style lists of a shape or of a style change, streamed as an int32
// count and the styles; reading appends.
void WriteFillStyles(oBinStream& out, const std::vector<std::unique_ptr<zelFillStyle>>& styles);
bool ReadFillStyles(iBinStream& in, std::vector<std::unique_ptr<zelFillStyle>>& styles);
void WriteLineStyles(oBinStream& out, const std::vector<std::unique_ptr<zelLineStyle>>& styles);
bool ReadLineStyles(iBinStream& in, std::vector<std::unique_ptr<zelLineStyle>>& styles);

} // namespace kvx
