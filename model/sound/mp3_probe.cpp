/*
 * Recognises MP3 data by stepping from one Layer III frame to the next, each header giving the
 * length that leads to the following one. Both walks begin behind any tag and zero bytes and parse
 * with ParseMp3FrameHeader; the scan gets its starting frame from the sample search with target 0.
 * A frame is stepped over only after its full length was checked against the bytes left, so the
 * position stays within the buffer.
 */
#include "model/sound/mp3_probe.h"

#include "model/sound/sound_rate.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kvx {

namespace {

// Layer III bit rates in kbit/s; index 0 (free format) and 15 (invalid) are 0.
constexpr std::array<uint16_t, 16> kMpeg1BitRates = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<uint16_t, 16> kMpeg2BitRates = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
// MPEG-1 rates; MPEG-2 halves and MPEG-2.5 quarters them.
constexpr std::array<uint32_t, 3> kMpeg1SampleRates = {44100, 48000, 32000};

constexpr uint8_t kVersionMpeg1 = 3;
constexpr uint8_t kVersionMpeg2 = 2;
constexpr uint8_t kVersionReserved = 1;
constexpr uint8_t kLayer3 = 1;

// A header is read only where at least this many bytes are left.
constexpr uint64_t kHeaderRoom = 5;
// The ID3v2 tag header.
constexpr uint64_t kId3HeaderSize = 10;

// Offset of the first frame: after an ID3v2 tag and zero bytes; the buffer
// size when there is nothing else.
uint64_t DataStart(std::span<const uint8_t> buffer)
{
    uint64_t pos = GetId3v2Size(buffer.first(std::min<size_t>(buffer.size(), kId3HeaderSize)));
    while (pos < buffer.size() && buffer[pos] == 0) ++pos;
    // A tag may claim more bytes than the buffer holds. Without this cap the unsigned
    // `buffer.size() - pos` in the walks would wrap to a huge number and pass their bounds checks.
    return std::min<uint64_t>(pos, buffer.size());
}

} // namespace

uint32_t Mp3BitRate(bool mpeg1, unsigned index)
{
    if (index >= 16) return 0;
    return mpeg1 ? kMpeg1BitRates[index] : kMpeg2BitRates[index];
}

uint32_t GetId3v2Size(std::span<const uint8_t> buffer)
{
    if (buffer.size() < kId3HeaderSize) return 0;
    if (buffer[0] != 'I' || buffer[1] != 'D' || buffer[2] != '3') return 0;
    uint32_t size = 0;
    // Each size byte carries 7 bits: bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, and 267 with the
    // header. A set top bit rules the tag out.
    for (size_t i = 6; i < 10; ++i) {
        if (buffer[i] & 0x80) return 0;
        size = size << 7 | buffer[i];
    }
    return size + uint32_t(kId3HeaderSize);
}

std::optional<Mp3FrameHeader> ParseMp3FrameHeader(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 4) return std::nullopt;
    const uint8_t b0 = bytes[0], b1 = bytes[1], b2 = bytes[2], b3 = bytes[3];
    if (b0 != 0xFF || (b1 & 0xE0) != 0xE0) return std::nullopt;
    Mp3FrameHeader h;
    h.version = (b1 >> 3) & 3;
    if (h.version == kVersionReserved) return std::nullopt;
    if (((b1 >> 1) & 3) != kLayer3) return std::nullopt;
    h.sampleRateIndex = (b2 >> 2) & 3;
    if (h.sampleRateIndex > 2) return std::nullopt;
    h.bitRateIndex = b2 >> 4;
    const bool mpeg1 = h.version == kVersionMpeg1;
    h.bitRate = Mp3BitRate(mpeg1, h.bitRateIndex);
    if (h.bitRate == 0) return std::nullopt;
    h.protection = b1 & 1;
    h.padding = (b2 >> 1) & 1;
    h.privateBit = b2 & 1;
    h.channelMode = b3 >> 6;
    h.modeExtension = (b3 >> 4) & 3;
    h.copyright = (b3 >> 3) & 1;
    h.original = (b3 >> 2) & 1;
    h.emphasis = b3 & 3;
    h.samplesPerFrame = mpeg1 ? 1152 : 576;
    const uint32_t shift = mpeg1 ? 0 : h.version == kVersionMpeg2 ? 1 : 2;
    h.sampleRate = kMpeg1SampleRates[h.sampleRateIndex] >> shift;
    // At 128 kbit/s and 44100 Hz a 1152-sample frame takes 128 * 144 * 1000 / 44100 = 417 bytes,
    // rounded down, plus any padding byte. The smallest total the tables allow is 24, so taking
    // off the 4 header bytes cannot wrap.
    const uint32_t total = h.bitRate * (h.samplesPerFrame / 8) * 1000 / h.sampleRate + h.padding;
    h.frameLength = total - 4;
    return h;
}

bool FindMp3FrameForSample(std::span<const uint8_t> buffer, uint64_t target, Mp3FramePosition& found)
{
    if (buffer.size() < kId3HeaderSize) return false;
    uint64_t pos = DataStart(buffer);
    uint64_t frames = 0, samples = 0;
    while (buffer.size() - pos >= kHeaderRoom) {
        const auto header = ParseMp3FrameHeader(buffer.subspan(pos, 4));
        if (!header || header->FrameBytes() > buffer.size() - pos) return false;
        // In an MPEG-1 stream target 1152 is not below 0 + 1152, so the walk moves on and finds
        // frame 1, whose first sample is 1152.
        if (target < samples + header->samplesPerFrame) {
            found = {pos, frames, samples};
            return true;
        }
        samples += header->samplesPerFrame;
        ++frames;
        pos += header->FrameBytes();
    }
    return false;
}

bool FindFirstMp3Frame(std::span<const uint8_t> buffer, uint64_t& offset)
{
    Mp3FramePosition found;
    if (!FindMp3FrameForSample(buffer, 0, found)) return false;
    offset = found.offset;
    return true;
}

bool ScanMp3Frames(std::span<const uint8_t> buffer, Mp3Summary& summary)
{
    summary = {};
    uint64_t pos = 0;
    if (!FindFirstMp3Frame(buffer, pos)) return false;
    Mp3Summary scanned;
    uint64_t count = 0;
    uint32_t skip = kMp3CodecDelay;
    bool first = true;
    while (buffer.size() - pos >= kHeaderRoom) {
        const auto header = ParseMp3FrameHeader(buffer.subspan(pos, 4));
        // Unlike in the sample search, a bad or cut frame only ends the walk; the samples counted
        // so far still stand.
        if (!header || header->FrameBytes() > buffer.size() - pos) break;
        if (first) {
            first = false;
            scanned.sizeByte = 1;
            scanned.rateCode = HzToSoundRate(header->sampleRate);
            scanned.typeByte = header->channelMode <= 1 ? 1 : 0;
            scanned.bitRate = uint16_t(header->bitRate);
        }
        // The delay can span frames: MPEG-1 keeps 1152 - 1104 = 48 samples of the first frame,
        // while MPEG-2 drops all 576 of the first and 528 of the second.
        const uint32_t skipped = std::min(skip, header->samplesPerFrame);
        skip -= skipped;
        count += header->samplesPerFrame - skipped;
        pos += header->FrameBytes();
    }
    if (count == 0) return false;
    scanned.sampleCount = uint32_t(std::min<uint64_t>(count, std::numeric_limits<uint32_t>::max()));
    summary = scanned;
    return true;
}

} // namespace kvx
