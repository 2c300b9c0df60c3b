/*
 * Keeps a position and the current tag's body bounds over bytes owned elsewhere, and hands out bit
 * fields from a bit reader made on first demand. Attach starts everything over; ReadTagHeader is
 * what sets the body bounds.
 */
#include "model/object/kept_tag_reader.h"

#include <algorithm>

namespace kvx {

void KeptTagReader::Attach(std::span<const uint8_t> bytes)
{
    bits_.reset();
    bytes_ = kvx::RecordReader(bytes);
    bodyStart_ = bodyLength_ = bodyEnd_ = 0;
}

void KeptTagReader::CopyState(const KeptTagReader& other, std::span<const uint8_t> bytes)
{
    Attach(bytes);
    // Attach has just put the position at the start and zeroed the body bounds, so both are
    // restored after it.
    bytes_.Seek(other.bytes_.Position());
    bodyStart_ = other.bodyStart_;
    bodyLength_ = other.bodyLength_;
    bodyEnd_ = other.bodyEnd_;
}

kvx::BitReader& KeptTagReader::Bits()
{
    if (!bits_) bits_.emplace(bytes_);
    return *bits_;
}

uint32_t KeptTagReader::UBits(unsigned count)
{
    return Bits().U(count);
}

int32_t KeptTagReader::SBits(unsigned count)
{
    return Bits().S(count);
}

std::optional<uint16_t> KeptTagReader::ReadTagHeader(uint64_t position)
{
    // Headers are byte-aligned; leftover bits would otherwise feed the next bit read.
    ResetBits();
    bytes_.Seek(position);
    if (bytes_.Left() < 2) return std::nullopt;
    const kvx::RecordHeader header = kvx::ReadRecordHeader(bytes_);
    // A long length cut short reads past the kept bytes.
    if (bytes_.Position() > bytes_.Size()) return std::nullopt;
    bodyStart_ = bytes_.Position();
    bodyLength_ = header.bodyLength;
    bodyEnd_ = std::min(bodyStart_ + header.bodyLength, bytes_.Size());
    return header.code;
}

} // namespace kvx
