// DefineText2 with its style-change and glyph records.
#pragma once

#include "swf/records/tag_code.h"
#include "swf/records/text_records.h"
#include "swf/write/basic_records.h"
#include "swf/write/writer_object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class FMovieWriter;

// A style record and the glyph record after it make one TEXTRECORD.
class FTextRecord {
public:
    virtual int GetAdvanceBits() const { return 0; }
    virtual int GetGlyphBits() const { return 0; }
    virtual ~FTextRecord() = default;
    virtual void Write(FBitStream& out, int glyphBits, int advanceBits) const = 0;
};

// DefineText2 stores RGBA colours: one given without alpha is written opaque.
class FTextChangeRecord : public FTextRecord {
public:
    FTextChangeRecord(bool hasFont, bool hasColor, bool hasX, bool hasY, uint16_t fontId, uint16_t height,
                      const FColor& color, int16_t x, int16_t y, bool withAlpha);
    void Write(FBitStream& out, int glyphBits, int advanceBits) const override;

private:
    kvx::TextRecord style_;  // without glyphs
};

// Glyph records hold at most 127 entries; longer runs are written as several
// records, each after an empty style record, so they render the same.
class FTextGlyphRecord : public FTextRecord {
public:
    static constexpr size_t kMaxEntriesPerRecord = 127;
    void AddGlyphEntry(uint16_t index, int16_t advance) { entries_.push_back({index, advance}); }
    int GetAdvanceBits() const override;
    int GetGlyphBits() const override;
    void Write(FBitStream& out, int glyphBits, int advanceBits) const override;

private:
    std::vector<kvx::GlyphEntry> entries_;
};

class FDTDefineText2 : public FDT {
public:
    static constexpr uint16_t kCode = TagCode::DefineText2;
    FDTDefineText2(FMovieWriter& writer, const FRect& bounds, const FMatrix& matrix);
    void AddTextRecord(std::unique_ptr<FTextRecord> record);
    uint16_t GetId() const override { return text_.id; }
    // The bit sizes are the largest any record needs.
    void Write(FBitStream& out) override;

private:
    kvx::DefineTextRecord text_;  // its text records are records_
    kvx::MatrixForm matrixForm_;
    std::vector<std::unique_ptr<FTextRecord>> records_;
};

} // namespace kvx
