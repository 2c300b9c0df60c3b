/*
 * Turns an ADPCM bit stream into 16-bit samples over as many calls as the caller likes. Decode
 * takes the code size from the first two bits, then works through packets: the first frame of each
 * comes raw from ReadPacketHeader, and the later ones are differences that DecodeCode adds to the
 * channel's running sample. Init must come first, since the bit position, the frame count and the
 * channels carry over between Decode calls.
 */
#include "swf/codec/adpcm_decoder.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr int16_t kStepSizes[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Index adjustments by code size (2 to 5 bits), indexed by the code without its sign bit.
constexpr int8_t kIndex2[] = {-1, 2};
constexpr int8_t kIndex3[] = {-1, -1, 2, 4};
constexpr int8_t kIndex4[] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int8_t kIndex5[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
constexpr const int8_t* kIndexTables[] = {kIndex2, kIndex3, kIndex4, kIndex5};

constexpr int kCodeSizeBits = 2;
constexpr int kHeaderBits = 16 + 6;  // raw sample and step index

} // namespace

// Resetting the whole object puts codeSize_ back to 0, which makes the next Decode read the code
// size from the new data.
void AdpcmDecoder::Init(std::span<const uint8_t> data, bool stereo)
{
    *this = AdpcmDecoder();
    data_ = data;
    stereo_ = stereo;
}

// Unread bits sit at the top of bits_. A refill leaves at least 25 of them, enough for the largest
// request here, 16; a count of 0 would shift by 32, which is undefined.
uint32_t AdpcmDecoder::ReadBits(int count)
{
    while (bitCount_ <= 24) {
        const uint32_t next = position_ < data_.size() ? data_[position_++] : 0;
        bits_ |= next << (24 - bitCount_);
        bitCount_ += 8;
    }
    const uint32_t value = bits_ >> (32 - count);
    bits_ <<= count;
    bitCount_ -= count;
    return value;
}

void AdpcmDecoder::ReadPacketHeader()
{
    for (int ch = 0; ch < (stereo_ ? 2 : 1); ++ch) {
        channels_[ch].sample = static_cast<int16_t>(ReadBits(16));
        channels_[ch].index = static_cast<int32_t>(ReadBits(6));
    }
}

// With 4-bit codes, index 0 (step 7) and code 5, bit 4 adds 7, bit 1 adds 1 and the final step is
// 0, so the sample rises by 8 and the index moves to 4.
void AdpcmDecoder::DecodeCode(Channel& c, uint32_t code) const
{
    const uint32_t signBit = 1u << (codeSize_ - 1);
    int32_t step = kStepSizes[c.index];
    int32_t difference = 0;
    for (uint32_t bit = signBit >> 1; bit != 0; bit >>= 1) {
        if (code & bit) difference += step;
        step >>= 1;
    }
    difference += step;
    c.sample = std::clamp(code & signBit ? c.sample - difference : c.sample + difference, -32768, 32767);
    // The clamp keeps the next lookup inside the 89 steps; an index from a packet header has 6
    // bits and cannot pass 63.
    c.index = std::clamp(c.index + kIndexTables[codeSize_ - 2][code & (signBit - 1)], 0, 88);
}

size_t AdpcmDecoder::Decode(std::span<int16_t> out, size_t frameCount)
{
    const size_t channelCount = stereo_ ? 2 : 1;
    const size_t frames = std::min(frameCount, out.size() / channelCount);
    if (frames > 0 && codeSize_ == 0) codeSize_ = static_cast<int>(ReadBits(kCodeSizeBits)) + 2;
    int16_t* sample = out.data();
    for (size_t f = 0; f < frames; ++f, ++frames_) {
        // frames_ counts across calls, so a packet may begin in the middle of any call.
        const bool header = frames_ % kPacketFrames == 0;
        if (header) ReadPacketHeader();
        for (size_t ch = 0; ch < channelCount; ++ch) {
            if (!header) DecodeCode(channels_[ch], ReadBits(codeSize_));
            *sample++ = static_cast<int16_t>(channels_[ch].sample);
        }
    }
    return frames;
}

uint64_t AdpcmDecoder::FramesInData(std::span<const uint8_t> data, bool stereo)
{
    if (data.empty()) return 0;
    const uint64_t channels = stereo ? 2 : 1;
    const uint64_t codeBits = ((data[0] >> 6) + 2) * channels;
    const uint64_t headerBits = kHeaderBits * channels;
    const uint64_t packetBits = headerBits + (kPacketFrames - 1) * codeBits;
    const uint64_t bits = uint64_t{data.size()} * 8 - kCodeSizeBits;
    const uint64_t rest = bits % packetBits;
    // Ten bytes of mono 4-bit data leave 78 bits after the code size: 22 for the header, which is
    // itself a frame, and 56 for 14 codes, so 15 frames.
    const uint64_t partial = rest < headerBits ? 0 : 1 + (rest - headerBits) / codeBits;
    return bits / packetBits * kPacketFrames + partial;
}

} // namespace kvx
