#include "swf/write/text_tags.h"

#include "swf/records/bit_stream.h"
#include "swf/write/movie_writer.h"

#include <algorithm>

namespace {
// A style record that changes nothing: the record-type bit and no flags.
constexpr uint8_t kEmptyStyleRecord = 0x80;
} // namespace

FTextChangeRecord::FTextChangeRecord(bool hasFont, bool hasColor, bool hasX, bool hasY, uint16_t fontId,
                                     uint16_t height, const FColor& color, int16_t x, int16_t y, bool withAlpha)
    : hasFont_(hasFont), hasColor_(hasColor), hasX_(hasX), hasY_(hasY), fontId_(fontId), height_(height),
      color_(color), x_(x), y_(y), withAlpha_(withAlpha)
{
    color_.SetWithAlpha(withAlpha);
}

void FTextChangeRecord::Write(FBitStream& out, int, int) const
{
    out.FlushBits();
    out.WriteBits(1, 1);
    out.WriteBits(0, 3);
    for (const bool flag : {hasFont_, hasColor_, hasY_, hasX_}) out.WriteBits(flag, 1);
    if (hasFont_) out.WriteWord(fontId_);
    if (hasColor_) {
        color_.Write(out);
        if (!withAlpha_) out.WriteByte(0xFF);
    }
    if (hasX_) out.WriteWord(static_cast<uint16_t>(x_));
    if (hasY_) out.WriteWord(static_cast<uint16_t>(y_));
    if (hasFont_) out.WriteWord(height_);
}

int FTextGlyphRecord::GetAdvanceBits() const
{
    int bits = 0;
    for (const Entry& e : entries_) bits = std::max(bits, kvx::SignedBitSize(e.advance));
    return bits;
}

int FTextGlyphRecord::GetGlyphBits() const
{
    int bits = 0;
    for (const Entry& e : entries_) bits = std::max(bits, CountBits(e.index, 0));
    return bits;
}

void FTextGlyphRecord::Write(FBitStream& out, int glyphBits, int advanceBits) const
{
    size_t done = 0;
    do {
        const size_t count = std::min(entries_.size() - done, kMaxEntriesPerRecord);
        out.FlushBits();
        if (done != 0) out.WriteByte(kEmptyStyleRecord);
        out.WriteBits(0, 1);
        out.WriteBits(static_cast<uint32_t>(count), 7);
        for (size_t i = done; i < done + count; ++i) {
            out.WriteBits(entries_[i].index, glyphBits);
            out.WriteBits(static_cast<uint32_t>(entries_[i].advance), advanceBits);
        }
        done += count;
    } while (done < entries_.size());
}

FDTDefineText2::FDTDefineText2(FMovieWriter& writer, const FRect& bounds, const FMatrix& matrix)
    : id_(writer.NextCharacterId()), bounds_(bounds), matrix_(matrix)
{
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
    FBitStream body;
    body.WriteWord(id_);
    bounds_.Write(body);
    matrix_.Write(body);
    body.WriteByte(static_cast<uint8_t>(glyphBits));
    body.WriteByte(static_cast<uint8_t>(advanceBits));
    for (const auto& record : records_) record->Write(body, glyphBits, advanceBits);
    body.FlushBits();
    body.WriteByte(0);
    kvx::WriteTag(out, kCode, body);
}
