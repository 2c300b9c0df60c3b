// Turns the kept bytes of a DefineShape, DefineShape2, DefineShape3 or
// DefineShape4 tag into a zelShape: bounds, styles and records, with
// bitmap fills resolved to the images of an image table or of the current
// library. A second entry reads a bare shape-record stream (glyph outlines).
//
// The bytes are outside input: every read is bounded by the tag's body,
// and a structure cut short ends the parse with result 0, the shape keeping
// the styles and records read before. A style whose own bytes ran out is
// kept as an opaque black solid fill, so no gradient fill lacks its
// gradient; a record whose bytes ran out is dropped.
#pragma once

#include "model/object/kept_tag_reader.h"
#include "model/shape/shape.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace kvx {

class zelImage;

enum zelShapeParseResult : int {
    ShapeParsed = 1,
    ShapeDataRanOut = 0,
    // No data, no tag header, or a tag whose stated length runs past the data.
    ShapeNoTag = -2,
    ShapeNotAShape = -6,
};

class zelShapeParser {
public:
    zelShapeParser() = default;
    zelShapeParser(const zelShapeParser&) = delete;
    zelShapeParser& operator=(const zelShapeParser&) = delete;

    // A whole tag, record header included. The tag code goes into the
    // shape's tag code whatever it is; styles and records are appended.
    int ParseShape(std::span<const uint8_t> data, zelShape& shape);
    // A SHAPE: NumFillBits and NumLineBits in the first byte, then the
    // records (new styles in it read as DefineShape's), appended to the shape.
    int ParseShapeRecords(std::span<const uint8_t> data, zelShape& shape);

    // Bitmap fills naming the id use this image rather than the library's
    // component; a later image under the same id replaces the earlier.
    // The images are not owned; parses keep the table.
    void AddImage(uint16_t id, zelImage* image) { images_[id] = image; }

private:
    kvx::RecordReader& Bytes() { return in_.Bytes(); }
    bool Overran() const { return in_.Bytes().Overran(); }

    // A style count (with its 0xFF escape) and the styles; each style is
    // kept, even one whose bytes ran out, which then ends the array.
    template <typename Style>
    int ReadStyleArray(std::vector<std::unique_ptr<Style>>& styles, int (zelShapeParser::*read)(Style&));
    int ReadFillStyles(std::vector<std::unique_ptr<zelFillStyle>>& styles);
    int ReadFillStyle(zelFillStyle& style);
    int ReadGradientFill(zelFillStyle& style);
    void ReadBitmapFill(zelFillStyle& style);
    int ReadLineStyles(std::vector<std::unique_ptr<zelLineStyle>>& styles);
    int ReadLineStyle(zelLineStyle& style);
    int ReadShapeRecords();
    int ReadStyleChange(uint32_t flags, zelShapeRecordChange& change);
    // A RECT as stored: the SWF layer's reader puts its edges in order, the
    // model keeps a rectangle whose edges are the wrong way round as it is.
    Rect ReadUnorderedRect();
    zelColor ReadColor();
    zelMatrix ReadMatrix();
    // The image table's image, else the current library's image component
    // (under the id the shape's bitmapIds give it); null for none.
    zelImage* FindImage(uint16_t id) const;

    std::map<uint16_t, zelImage*> images_;
    KeptTagReader in_;
    zelShape* shape_ = nullptr;
    int version_ = 1;  // 1 to 4 for DefineShape to DefineShape4
    uint32_t fillBits_ = 0;
    uint32_t lineBits_ = 0;
};

} // namespace kvx
