// The decoder of a movie's ADPCM sound data, which yields 16-bit PCM.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kvx {

class AdpcmDecoder {
public:
    // Frames of one packet; each packet starts with the raw sample and step
    // index of every channel.
    static constexpr uint64_t kPacketFrames = 4096;

    // The data must outlive the decoding.
    void Init(std::span<const uint8_t> data, bool stereo);

    // Decodes min(frameCount, out.size() / channels) sample frames (one
    // sample per frame for mono, left then right for stereo) and returns how
    // many; later calls continue the stream. Past the end of the data the
    // stream reads as zero bits.
    size_t Decode(std::span<int16_t> out, size_t frameCount);

    // The frames the data holds whole: what a sample count taken from a
    // movie should be capped at before output is allocated.
    static uint64_t FramesInData(std::span<const uint8_t> data, bool stereo);

private:
    struct Channel {
        int32_t sample = 0;
        int32_t index = 0;
    };

    uint32_t ReadBits(int count);
    void ReadPacketHeader();
    void DecodeCode(Channel& c, uint32_t code) const;

    std::span<const uint8_t> data_;
    size_t position_ = 0;
    uint32_t bits_ = 0;  // the next bits, most significant first
    int bitCount_ = 0;
    bool stereo_ = false;
    int codeSize_ = 0;  // 2 to 5 once read
    uint64_t frames_ = 0;
    std::array<Channel, 2> channels_{};
};

} // namespace kvx
