#include "model/object/kept_tag_reader.h"

#include <algorithm>

namespace {

constexpr uint16_t kLongLength = 0x3F;

} // namespace

void KeptTagReader::Attach(std::span<const uint8_t> bytes)
{
    bits_.reset();
    bytes_ = kvx::RecordReader(bytes);
    bodyStart_ = bodyLength_ = bodyEnd_ = 0;
}

void KeptTagReader::CopyState(const KeptTagReader& other, std::span<const uint8_t> bytes)
{
    Attach(bytes);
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
    ResetBits();
    bytes_.Seek(position);
    if (bytes_.Left() < 2) return std::nullopt;
    const uint16_t header = bytes_.U16();
    uint64_t length = header & kLongLength;
    if (length == kLongLength) {
        if (bytes_.Left() < 4) return std::nullopt;
        length = bytes_.U32();
    }
    bodyStart_ = bytes_.Position();
    bodyLength_ = length;
    bodyEnd_ = std::min(bodyStart_ + length, bytes_.Size());
    return uint16_t(header >> 6);
}
