// Probes that recognise MP3 sound data: the ID3v2 tag in front, MPEG audio
// Layer III frame headers and the walk from frame to frame. The bytes are
// outside input (a movie's sound, a user's file): every walk is bounded by
// the buffer and advances by at least one whole frame per step.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The fields of an accepted Layer III frame header.
namespace kvx {

struct Mp3FrameHeader {
    uint8_t version = 0;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    uint8_t protection = 0;
    uint8_t bitRateIndex = 0;
    uint8_t sampleRateIndex = 0;
    uint8_t padding = 0;
    uint8_t privateBit = 0;
    uint8_t channelMode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    uint8_t modeExtension = 0;
    uint8_t copyright = 0;
    uint8_t original = 0;
    uint8_t emphasis = 0;
    uint32_t samplesPerFrame = 0;  // 1152 for MPEG-1, else 576
    uint32_t bitRate = 0;          // kbit/s
    uint32_t sampleRate = 0;       // Hz
    // The frame's bytes after its 4 header bytes.
    uint32_t frameLength = 0;

    uint32_t FrameBytes() const { return frameLength + 4; }
};

// The standard Layer III bit rates in kbit/s by index, MPEG-1 or MPEG-2 and
// 2.5; 0 for the free-format index 0 and the invalid index 15.
uint32_t Mp3BitRate(bool mpeg1, unsigned index);

// The size of the ID3v2 tag at the buffer's start with its 10-byte header,
// or 0 when the buffer does not start with one.
uint32_t GetId3v2Size(std::span<const uint8_t> buffer);

// The header in the first 4 bytes, when they hold one: the frame sync,
// MPEG-1, 2 or 2.5, Layer III, a known sampling rate, and a bit rate from
// the table. Free format (index 0) and the invalid index 15 are refused:
// their frames have no length, so a walk could not advance.
std::optional<Mp3FrameHeader> ParseMp3FrameHeader(std::span<const uint8_t> bytes);

struct Mp3FramePosition {
    uint64_t offset = 0;       // of the frame's header in the buffer
    uint64_t frameIndex = 0;   // frames before it
    uint64_t firstSample = 0;  // decoded samples before it
};

// The whole frame holding decoded sample `target`: after an ID3v2 tag and
// zero bytes the data must start with a frame, and every frame up to the
// one found must be whole and valid. Buffers of 9 bytes or fewer hold none.
bool FindMp3FrameForSample(std::span<const uint8_t> buffer, uint64_t target, Mp3FramePosition& found);
// The first frame: the data is MP3 when this finds one.
bool FindFirstMp3Frame(std::span<const uint8_t> buffer, uint64_t& offset);

// What a walk over all whole frames tells about the sound.
struct Mp3Summary {
    // Samples per channel, less the codec delay of 1104 samples.
    uint32_t sampleCount = 0;
    uint8_t sizeByte = 0;  // 1: 16-bit
    uint8_t typeByte = 0;  // 1: stereo or joint stereo
    uint8_t rateCode = 0;  // of the first frame (HzToSoundRate's codes)
    uint16_t bitRate = 0;  // kbit/s of the first frame
};

// Samples decoded from MP3 data before the first sample of the sound: the
// encoder's and the decoder's delay.
inline constexpr uint32_t kMp3CodecDelay = 1104;

// Walks the frames from the first; a frame cut by the buffer end or an
// invalid header ends the walk. True when some samples are left after the
// codec delay; `summary` is all zeros otherwise.
bool ScanMp3Frames(std::span<const uint8_t> buffer, Mp3Summary& summary);

} // namespace kvx
