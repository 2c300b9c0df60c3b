// DefineShape, DefineShape2, DefineShape3 and DefineShape4 records.
// Calling order: construct with the bounds, add the styles, FinishStyles,
// then the shape records ending with an FShapeRecEnd.
#pragma once

#include "swf/records/define_shape.h"
#include "swf/records/tag_code.h"
#include "swf/write/basic_records.h"
#include "swf/write/shape_records.h"
#include "swf/write/writer_object.h"

#include <cstdint>
#include <memory>

namespace kvx {

class FMovieWriter;

class ShapeTagBase : public FDT {
public:
    // The style's 1-based index; 0 when refused (styles already finished or
    // the array full).
    size_t AddFillStyle(std::unique_ptr<FAFillStyle> style);
    size_t AddLineStyle(std::unique_ptr<FALineStyle> style);
    // Moves the styles into the shape; index sizes follow their counts.
    void FinishStyles();
    // Gives the record the current index bit sizes; a record bringing new
    // styles changes them for the records after it.
    void AddShapeRec(std::unique_ptr<FShapeRec> record);

    uint16_t GetId() const override { return head_.id; }
    void Write(FBitStream& out) override;

protected:
    ShapeTagBase(FMovieWriter& writer, const FRect& bounds, uint16_t code, uint8_t version);
    // The fields before the shape.
    DefineShapeRecord& Head() { return head_; }

private:
    DefineShapeRecord head_;  // its shape is shape_
    uint16_t code_;
    std::unique_ptr<FFillStyleArray> fills_ = std::make_unique<FFillStyleArray>();
    std::unique_ptr<FLineStyleArray> lines_ = std::make_unique<FLineStyleArray>();
    std::unique_ptr<FShapeWithStyles> shape_;
    uint32_t fillBits_ = 0, lineBits_ = 0;
};

class FDTDefineShape : public kvx::ShapeTagBase {
public:
    static constexpr uint16_t kCode = TagCode::DefineShape;
    FDTDefineShape(FMovieWriter& writer, const FRect& bounds) : ShapeTagBase(writer, bounds, kCode, 1) {}
};

class FDTDefineShape2 : public kvx::ShapeTagBase {
public:
    static constexpr uint16_t kCode = TagCode::DefineShape2;
    FDTDefineShape2(FMovieWriter& writer, const FRect& bounds) : ShapeTagBase(writer, bounds, kCode, 2) {}
};

class FDTDefineShape3 : public kvx::ShapeTagBase {
public:
    static constexpr uint16_t kCode = TagCode::DefineShape3;
    FDTDefineShape3(FMovieWriter& writer, const FRect& bounds) : ShapeTagBase(writer, bounds, kCode, 3) {}

protected:
    FDTDefineShape3(FMovieWriter& writer, const FRect& bounds, uint16_t code, uint8_t version)
        : ShapeTagBase(writer, bounds, code, version)
    {
    }
};

class FDTDefineShape4 : public FDTDefineShape3 {
public:
    static constexpr uint16_t kCode = TagCode::DefineShape4;
    FDTDefineShape4(FMovieWriter& writer, const FRect& bounds) : FDTDefineShape3(writer, bounds, kCode, 4) {}
    // Required before writing.
    void SetEdgeBounds(const FRect& edgeBounds);
    void SetStrokeFlags(bool usesNonScalingStrokes, bool usesScalingStrokes);
    void SetFillWindingRule(bool nonZero) { Head().usesFillWindingRule = nonZero; }
    void Write(FBitStream& out) override;

private:
    bool hasEdgeBounds_ = false;
};

} // namespace kvx
