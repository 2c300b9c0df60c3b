#include "swf/write/text_tags.h"

#include "swf/records/bit_stream.h"
#include "swf/write/fill_styles.h"
#include "swf/write/movie_writer.h"

#include <algorithm>

namespace kvx {

namespace {
constexpr uint32_t kOpaque = 0xFF000000;
} // namespace

FTextChangeRecord::FTextChangeRecord(bool hasFont, bool hasColor, bool hasX, bool hasY, uint16_t fontId,
                                     uint16_t height, const FColor& color, int16_t x, int16_t y, bool withAlpha)
{
    if (hasFont) {
        style_.fontId = fontId;
        style_.height = height;
    }
    if (hasColor) style_.color = withAlpha ? color.Argb() : color.Argb() | kOpaque;
    if (hasX) style_.xOffset = x;
    if (hasY) style_.yOffset = y;
}

void FTextChangeRecord::Write(FBitStream& out, int, int) const
{
    out.FlushBits();
    kvx::WriteTextStyle(out, style_, true);
}

int FTextGlyphRecord::GetAdvanceBits() const
{
    int bits = 0;
    for (const kvx::GlyphEntry& e : entries_) bits = std::max(bits, kvx::SignedBitSize(e.advance));
    return bits;
}

int FTextGlyphRecord::GetGlyphBits() const
{
    int bits = 0;
    for (const kvx::GlyphEntry& e : entries_) bits = std::max(bits, CountBits(e.index, 0));
    return bits;
}

void FTextGlyphRecord::Write(FBitStream& out, int glyphBits, int advanceBits) const
{
    const std::span<const kvx::GlyphEntry> entries = entries_;
    size_t done = 0;
    do {
        const size_t count = std::min(entries.size() - done, kMaxEntriesPerRecord);
        out.FlushBits();
        if (done != 0) kvx::WriteTextStyle(out, {}, true);
        kvx::WriteGlyphEntries(out, entries.subspan(done, count), glyphBits, advanceBits);
        done += count;
    } while (done < entries.size());
}

FDTDefineText2::FDTDefineText2(FMovieWriter& writer, const FRect& bounds, const FMatrix& matrix)
    : matrixForm_(kvx::FormOf(matrix))
{
    text_.version = 2;
    text_.id = writer.NextCharacterId();
    text_.bounds = bounds.Value();
    text_.matrix = matrix.Value();
}

void FDTDefineText2::AddTextRecord(std::unique_ptr<FTextRecord> record)
{
    if (record) records_.push_back(std::move(record));
}

void FDTDefineText2::Write(FBitStream& out)
{
    int glyphBits = 0, advanceBits = 0;
    for (const auto& record : records_) {
        glyphBits = std::max(glyphBits, record->GetGlyphBits());
        advanceBits = std::max(advanceBits, record->GetAdvanceBits());
    }
    text_.glyphBits = static_cast<uint8_t>(glyphBits);
    text_.advanceBits = static_cast<uint8_t>(advanceBits);
    FBitStream body;
    kvx::WriteDefineTextHead(body, text_, matrixForm_);
    for (const auto& record : records_) record->Write(body, glyphBits, advanceBits);
    body.FlushBits();
    kvx::WriteTextEnd(body);
    kvx::WriteTag(out, kCode, body);
}

} // namespace kvx
