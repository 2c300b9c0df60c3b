// DefineShape, DefineShape2, DefineShape3 and DefineShape4 records.
// Calling order: construct with the bounds, add the styles, FinishStyles,
// then the shape records ending with an FShapeRecEnd.
#pragma once

#include "swf/write/basic_records.h"
#include "swf/records/tag_code.h"
#include "swf/write/shape_records.h"
#include "swf/write/writer_object.h"

#include <cstdint>
#include <memory>
#include <optional>

class FMovieWriter;

namespace kvx {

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

    uint16_t GetId() const override { return id_; }
    void Write(FBitStream& out) override;

protected:
    ShapeTagBase(FMovieWriter& writer, const FRect& bounds, uint16_t code);
    // Fields between the bounds and the shape (DefineShape4).
    virtual void WriteBeforeShape(FBitStream&) const {}

private:
    uint16_t id_;
    uint16_t code_;
    FRect bounds_;
    std::unique_ptr<FFillStyleArray> fills_ = std::make_unique<FFillStyleArray>();
    std::unique_ptr<FLineStyleArray> lines_ = std::make_unique<FLineStyleArray>();
    std::unique_ptr<FShapeWithStyles> shape_;
    uint32_t fillBits_ = 0, lineBits_ = 0;
};

} // namespace kvx

class FDTDefineShape : public kvx::ShapeTagBase {
public:
    static constexpr uint16_t kCode = TagCode::DefineShape;
    FDTDefineShape(FMovieWriter& writer, const FRect& bounds) : ShapeTagBase(writer, bounds, kCode) {}
};

class FDTDefineShape2 : public kvx::ShapeTagBase {
public:
    static constexpr uint16_t kCode = TagCode::DefineShape2;
    FDTDefineShape2(FMovieWriter& writer, const FRect& bounds) : ShapeTagBase(writer, bounds, kCode) {}
};

class FDTDefineShape3 : public kvx::ShapeTagBase {
public:
    static constexpr uint16_t kCode = TagCode::DefineShape3;
    FDTDefineShape3(FMovieWriter& writer, const FRect& bounds) : ShapeTagBase(writer, bounds, kCode) {}

protected:
    FDTDefineShape3(FMovieWriter& writer, const FRect& bounds, uint16_t code) : ShapeTagBase(writer, bounds, code) {}
};

class FDTDefineShape4 : public FDTDefineShape3 {
public:
    static constexpr uint16_t kCode = TagCode::DefineShape4;
    FDTDefineShape4(FMovieWriter& writer, const FRect& bounds) : FDTDefineShape3(writer, bounds, kCode) {}
    // Required before writing.
    void SetEdgeBounds(const FRect& edgeBounds) { edgeBounds_ = edgeBounds; }
    void SetStrokeFlags(bool usesNonScalingStrokes, bool usesScalingStrokes);
    void Write(FBitStream& out) override;

private:
    void WriteBeforeShape(FBitStream& out) const override;

    std::optional<FRect> edgeBounds_;
    bool nonScalingStrokes_ = false, scalingStrokes_ = false;
};
