// The SWF reader of a model object over the tag bytes it keeps: the
// subclasses parse their own tags with it. Bytes come through the bounded
// kvx::RecordReader (reads past the kept bytes give zeros and set
// Overran()); bit fields through a kvx::BitReader that is kept from one
// call to the next, so a run of bit fields continues where the last one
// stopped, until a byte-aligned record or ResetBits drops the pending bits.
#pragma once

#include "swf/records/record_reader.h"

#include <cstdint>
#include <optional>
#include <span>

namespace kvx {

class KeptTagReader {
public:
    KeptTagReader() = default;
    KeptTagReader(const KeptTagReader&) = delete;
    KeptTagReader& operator=(const KeptTagReader&) = delete;

    // Reads `bytes` (which must outlive the reader's use) from their start.
    void Attach(std::span<const uint8_t> bytes);
    // The same position and tag body as `other`, over `bytes` (a copy of
    // its bytes); pending bits are not carried over.
    void CopyState(const KeptTagReader& other, std::span<const uint8_t> bytes);

    // Byte reads leave the pending bits alone: they continue after the
    // byte the bits came from.
    kvx::RecordReader& Bytes() { return bytes_; }
    const kvx::RecordReader& Bytes() const { return bytes_; }
    void ResetBits() { bits_.reset(); }
    uint32_t UBits(unsigned count);
    int32_t SBits(unsigned count);
    // The bit fields from the position on, for the record readers of the
    // SWF layer; made on first use and kept until ResetBits.
    kvx::BitReader& Bits();
    // Neither pending bits nor bytes are left.
    bool BitsAtEnd() const { return bits_ ? bits_->AtEnd() : bytes_.AtEnd(); }

    // The record header at `position`: none when fewer than 2 bytes, or for
    // a long header fewer than 4 more, are left; otherwise the tag code,
    // with the body's start, stated length and end kept (an end past the
    // kept bytes is cut to them) and the position at the body.
    std::optional<uint16_t> ReadTagHeader(uint64_t position);
    // ReadTagHeader, 0 for no tag.
    uint32_t ReadTagHeaderAt(uint64_t position) { return ReadTagHeader(position).value_or(0); }
    uint64_t BodyStart() const { return bodyStart_; }
    uint64_t BodyLength() const { return bodyLength_; }
    uint64_t BodyEnd() const { return bodyEnd_; }

private:
    kvx::RecordReader bytes_;
    std::optional<kvx::BitReader> bits_;
    uint64_t bodyStart_ = 0;
    uint64_t bodyLength_ = 0;
    uint64_t bodyEnd_ = 0;
};

} // namespace kvx
