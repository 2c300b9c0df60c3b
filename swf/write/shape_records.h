// Shape records and the two shape containers of the writer: plain shapes
// (font glyphs) and shapes with styles (DefineShape tags). Values in twips.
// Records hold their record values and write through the records layer.
#pragma once

#include "swf/records/shape_records.h"
#include "swf/write/fill_styles.h"
#include "swf/write/line_styles.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class FBitStream;

class FShapeRec {
public:
    enum Kind : uint8_t { kStyleChange = 0, kEdge = 1, kEnd = 2 };
    static constexpr uint32_t kNoNewStyles = 255;

    explicit FShapeRec(Kind kind) : kind_(kind) {}
    virtual ~FShapeRec() = default;
    virtual void Write(FBitStream& out) const = 0;
    // Index bit sizes, kept only by style-change records.
    virtual void SetFillBits(uint32_t) {}
    virtual void SetLineBits(uint32_t) {}
    // Index bit sizes that the records after this one use; kNoNewStyles when
    // the record brings no new styles.
    virtual uint32_t NewFillBits() const { return kNoNewStyles; }
    virtual uint32_t NewLineBits() const { return kNoNewStyles; }
    Kind GetKind() const { return kind_; }

private:
    Kind kind_;
};

class FShapeRecChange : public FShapeRec {
public:
    FShapeRecChange(bool newStyles, bool line, bool fill1, bool fill0, bool moveTo, int32_t moveX, int32_t moveY,
                    uint32_t fill0Index, uint32_t fill1Index, uint32_t lineIndex,
                    std::unique_ptr<FFillStyleArray> newFills, std::unique_ptr<FLineStyleArray> newLines);
    void Write(FBitStream& out) const override;
    void SetFillBits(uint32_t bits) override { fillBits_ = bits; }
    void SetLineBits(uint32_t bits) override { lineBits_ = bits; }
    uint32_t NewFillBits() const override;
    uint32_t NewLineBits() const override;

private:
    kvx::StyleChangeRecord change_;  // its new styles are newFills_ and newLines_
    bool newStyles_;
    std::unique_ptr<FFillStyleArray> newFills_;
    std::unique_ptr<FLineStyleArray> newLines_;
    uint32_t fillBits_ = 0, lineBits_ = 0;
};

// dx = 0 makes a vertical line (also for dy = 0), dy = 0 a horizontal one,
// both non-zero a general line.
class FShapeRecEdgeStraight : public FShapeRec {
public:
    FShapeRecEdgeStraight(int32_t dx, int32_t dy);
    void Write(FBitStream& out) const override;

private:
    kvx::StraightEdgeRecord edge_;
};

class FShapeRecEdgeCurved : public FShapeRec {
public:
    FShapeRecEdgeCurved(int32_t controlDx, int32_t controlDy, int32_t anchorDx, int32_t anchorDy);
    void Write(FBitStream& out) const override;

private:
    kvx::CurvedEdgeRecord edge_;
};

class FShapeRecEnd : public FShapeRec {
public:
    FShapeRecEnd() : FShapeRec(kEnd) {}
    void Write(FBitStream& out) const override;
};

// A shape without styles, as font glyphs store them.
class FShape {
public:
    void AddShapeRec(std::unique_ptr<FShapeRec> record);
    void SetFillBits(uint32_t bits) { fillBits_ = bits; }
    void SetLineBits(uint32_t bits) { lineBits_ = bits; }
    void Write(FBitStream& out);

private:
    uint32_t fillBits_ = 0, lineBits_ = 0;
    std::vector<std::unique_ptr<FShapeRec>> records_;
};

class FShapeWithStyles {
public:
    FShapeWithStyles(std::unique_ptr<FFillStyleArray> fills, std::unique_ptr<FLineStyleArray> lines);
    // Records get their index bit sizes from their owner before they come here.
    void AddShapeRec(std::unique_ptr<FShapeRec> record);
    uint32_t FillBits() const { return fillBits_; }
    uint32_t LineBits() const { return lineBits_; }
    void Write(FBitStream& out) const;

private:
    std::unique_ptr<FFillStyleArray> fills_;
    std::unique_ptr<FLineStyleArray> lines_;
    uint32_t fillBits_, lineBits_;
    std::vector<std::unique_ptr<FShapeRec>> records_;
};

} // namespace kvx
