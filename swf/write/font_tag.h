// DefineFont2 with its glyph shapes, codes and layout.
#pragma once

#include "swf/records/font_records.h"
#include "swf/records/tag_code.h"
#include "swf/write/basic_records.h"
#include "swf/write/shape_records.h"
#include "swf/write/writer_object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class FMovieWriter;

class FDTDefineFont2 : public FDT {
public:
    static constexpr uint16_t kCode = TagCode::DefineFont2;
    enum Encoding : uint8_t { kNone = 0, kShiftJis = 1, kUnicode = 2, kAnsi = 3 };

    // Names longer than 255 bytes are cut: the length field is one byte.
    FDTDefineFont2(FMovieWriter& writer, std::string name, uint8_t encoding, bool italic, bool bold,
                   int16_t ascent, int16_t descent, int16_t leading, uint8_t language);

    // Gives the shape the font's index sizes (fill 1, line 0); a null shape
    // is an empty glyph. False, and the glyph is dropped, when the font
    // already holds 65,535 glyphs.
    bool AddGlyph(std::unique_ptr<FShape> shape, uint16_t code, int16_t advance, const FRect& bounds);
    uint16_t GetId() const override { return font_.id; }
    // Codes are wide when one needs it, offsets when the code table's does.
    void Write(FBitStream& out) override;

private:
    kvx::DefineFont2Record font_;  // its glyph shapes are shapes_
    std::vector<std::unique_ptr<FShape>> shapes_;
};

} // namespace kvx
