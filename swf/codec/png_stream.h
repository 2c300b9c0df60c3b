// The in-memory source of the PNG readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A read position over bytes that outlive the stream (the stream lives for
// one reader call, so it views the caller's bytes instead of copying them).
namespace kvx {

class iPNGStream {
public:
    explicit iPNGStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::span<const uint8_t> Bytes() const { return bytes_; }
    // Copies min(count, remaining) bytes and returns how many.
    size_t Read(uint8_t* out, size_t count);

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

} // namespace kvx
