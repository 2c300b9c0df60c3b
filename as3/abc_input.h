// Reads the fields of an ABC block in order. A read past the end gives 0
// (or the bytes that remain) and marks the block truncated, naming the
// records being read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

class AS3AbcInput {
public:
    explicit AS3AbcInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    // Variable-length integer of up to five bytes, 7 bits each; serves every
    // u30, u32 and s32 field (a negative s32 comes from its five-byte form).
    uint32_t ReadU30();
    double ReadDouble();
    // A u30 length and that many bytes, zero bytes too: a string constant
    // may hold them ("\0" in the source).
    std::string ReadString();
    std::vector<uint32_t> ReadU30List(uint32_t count);
    std::vector<uint8_t> ReadBytes(uint32_t count);
    void SkipZeroTerminated();

    size_t Position() const { return position_; }
    bool Truncated() const { return truncated_; }
    const std::string& Error() const { return error_; }
    // The first reason wins; the message names the records being read.
    void MarkTruncated(const std::string& reason);

    // Names the record being read while it lives, for the truncation message.
    class Where {
    public:
        Where(AS3AbcInput& in, const char* what, int64_t index = -1) : in_(in) { in_.where_.emplace_back(what, index); }
        ~Where() { in_.where_.pop_back(); }
        Where(const Where&) = delete;
        Where& operator=(const Where&) = delete;

    private:
        AS3AbcInput& in_;
    };

private:
    size_t Remaining() const { return bytes_.size() - position_; }
    bool Need(size_t count);

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool truncated_ = false;
    std::string error_;
    std::vector<std::pair<const char*, int64_t>> where_;  // records being read (and their index), outermost first
};

} // namespace kvx
