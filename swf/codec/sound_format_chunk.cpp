/*
 * Builds a PCM WAV file image field by field. The constructor derives the format fields from the
 * movie's sound codes, Bytes() lays them out as the 24-byte format chunk, and BuildWav puts that
 * chunk between the RIFF and data headers. Put and PutId return the position after what they
 * wrote, so the order of the calls is the file layout.
 */
#include "swf/codec/sound_format_chunk.h"

#include <algorithm>
#include <new>

namespace kvx {

namespace {

constexpr uint32_t kSampleRates[4] = {5512, 11025, 22050, 44100};

// Headers before the PCM bytes: "RIFF", size, "WAVE", the format chunk, "data", size.
constexpr uint64_t kWavHeaderSize = 12 + CSoundFormatChunk::kSize + 8;

// Lowest byte first, whatever the machine's byte order: a 32-bit 44100 is 0xAC44 and is stored as
// 44 AC 00 00.
template <typename T>
uint8_t* Put(uint8_t* at, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i) *at++ = static_cast<uint8_t>(value >> (8 * i));
    return at;
}

uint8_t* PutId(uint8_t* at, const char (&id)[5])
{
    return std::copy_n(id, 4, at);
}

} // namespace

// Stereo 16-bit at code 3 gives 2 channels, block align 4 and byte rate 4 x 44100 = 176400. The
// initialisers rely on channels being declared before blockAlign.
CSoundFormatChunk::CSoundFormatChunk(int soundType, bool is16Bit, int rateCode)
    : channels(static_cast<uint16_t>((soundType & 1) + 1)), sampleRate(SampleRate(rateCode)),
      blockAlign(static_cast<uint16_t>(channels * (is16Bit ? 2 : 1))), bitsPerSample(is16Bit ? 16 : 8)
{
    byteRate = blockAlign * sampleRate;
}

uint32_t CSoundFormatChunk::SampleRate(int rateCode)
{
    return kSampleRates[rateCode & 3];
}

std::array<uint8_t, CSoundFormatChunk::kSize> CSoundFormatChunk::Bytes() const
{
    std::array<uint8_t, kSize> bytes{};
    uint8_t* at = PutId(bytes.data(), "fmt ");
    at = Put<uint32_t>(at, 16);
    at = Put<uint16_t>(at, 1);  // PCM
    at = Put(at, channels);
    at = Put(at, sampleRate);
    at = Put(at, byteRate);
    at = Put(at, blockAlign);
    Put(at, bitsPerSample);
    return bytes;
}

bool BuildWav(const CSoundFormatChunk& chunk, std::vector<uint8_t>& out, std::span<const uint8_t> pcm)
{
    out.clear();
    // The RIFF size field holds everything after its first 8 bytes.
    if (pcm.size() + kWavHeaderSize - 8 > UINT32_MAX) return false;
    try {
        out.resize(kWavHeaderSize + pcm.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8_t* at = PutId(out.data(), "RIFF");
    at = Put(at, static_cast<uint32_t>(pcm.size() + kWavHeaderSize - 8));
    at = PutId(at, "WAVE");
    const auto format = chunk.Bytes();
    at = std::copy(format.begin(), format.end(), at);
    at = PutId(at, "data");
    at = Put(at, static_cast<uint32_t>(pcm.size()));
    std::copy(pcm.begin(), pcm.end(), at);
    return true;
}

} // namespace kvx
