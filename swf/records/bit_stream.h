// The writer's output stream: bit fields and bytes into a growable buffer,
// plus large blocks that are referenced rather than copied until emission.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class FBitStream {
public:
    FBitStream();
    FBitStream(const FBitStream&) = delete;
    FBitStream& operator=(const FBitStream&) = delete;

    // Writes the low n bits, most significant first. A value that fits
    // neither as an n-bit unsigned nor as an n-bit sign-extended number is
    // written as all ones (saturated, never wrapped). Bits beyond 32 are zero.
    void WriteBits(uint32_t value, int n);
    // Completes a pending byte with zero bits.
    void FlushBits();
    void WriteByte(uint8_t value);
    void WriteWord(uint16_t value);
    void WriteDWord(uint32_t value);
    // The bytes, then the NUL that ends a record string.
    void WriteString(std::string_view text);

    // Records a block that is emitted at the current position without being
    // copied; it must stay alive until the stream is emitted.
    void Append(const uint8_t* data, size_t length);
    // Takes the other stream's completed bytes and its blocks (by reference);
    // its pending bits are dropped and its block list is consumed.
    void AppendStream(FBitStream& other);
    // Short header when the length is at most 62 and the code is not one that
    // players expect in the long form; then the body, when given.
    void WriteTagHeader(uint16_t code, size_t length, FBitStream* body = nullptr);

    // Completed bytes plus the blocks not yet emitted.
    size_t GetSize() const { return bytes_.size() + blockBytes_; }
    bool IsAligned() const { return freeBits_ == 8; }

    // Emission: each block is emitted once and then forgotten. CopyTo needs
    // room for GetSize() bytes and returns the count written.
    size_t CopyTo(uint8_t* buffer);
    std::vector<uint8_t> TakeBytes();
    // Replaces the file atomically; false when any step fails.
    bool WriteToFile(const std::string& utf8Path);

    // Overwrites completed bytes already in the stream (file headers).
    void OverwriteBytes(size_t position, const uint8_t* data, size_t length);

    // The SWF version of the movie being built, 0 when unknown. Records whose
    // layout depends on it read it here; container tags pass it on.
    uint8_t SwfVersion() const { return swfVersion_; }
    void SetSwfVersion(uint8_t version) { swfVersion_ = version; }

    // The first fault a record met while writing itself; empty when none.
    const std::string& Error() const { return error_; }
    void SetError(const std::string& message);

private:
    struct Block {
        size_t position;
        const uint8_t* data;
        size_t length;
    };

    void WriteCompletedBytes(const uint8_t* data, size_t length);
    template <typename Sink>
    void Emit(Sink&& sink);

    std::vector<uint8_t> bytes_;
    uint8_t pending_ = 0;
    int freeBits_ = 8;
    std::vector<Block> blocks_;
    size_t blockBytes_ = 0;
    uint8_t swfVersion_ = 0;
    std::string error_;
};

// Significant bits of the value plus extra; extra alone for 0.
int CountBits(uint32_t value, int extra);
// Largest magnitude of the four, negatives taken as their one's complement.
uint32_t MaxMagnitude(int32_t a, int32_t b, int32_t c, int32_t d);

// Bits a signed field needs to hold every one of the values (1 for zeros).
int SignedBitSize(int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0);
} // namespace kvx
