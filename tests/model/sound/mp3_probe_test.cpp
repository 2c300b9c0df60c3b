/*
 * Tests the functions that look into MP3 and WAVE bytes in memory: parsing one frame header,
 * sizing an ID3v2 tag, walking the frames and finding the frame that holds a sample. Streams are
 * put together from frames of known length, so offsets and sample counts can be worked out by
 * hand. The exhaustive header test shows that a walk moves forward at each step, and the
 * random-buffer test at the end builds on that and checks only bounds.
 */
#include "model/sound/sound_samples.h"

#include "model/sound/mp3_probe.h"
#include "model/sound/wave_probe.h"

#include <gtest/gtest.h>

#include <random>

namespace kvx {

namespace {

using test::ByteVector;
using test::Mp3Frame;

// MPEG-1 Layer III, no CRC; 128 kbit/s, 44.1 kHz: 417 bytes, 418 padded.
constexpr uint8_t kMpeg1 = 0xFB;
// The upper four bits, 9, select 128 kbit/s, the next two, 0, select 44.1 kHz, and the padding bit
// is clear.
constexpr uint8_t k128k44 = 0x90;
// 144 * 128000 / 44100 = 417.96, rounded down.
constexpr size_t k128k44Bytes = 417;
// The top two bits of the fourth header byte are the channel mode: 0x40 is mode 1 and 0xC0, below,
// is mode 3.
constexpr uint8_t kJointStereo = 0x40;
constexpr uint8_t kMono = 0xC0;

// Frames follow each other without a gap, so frame n starts at 417 * n; the offsets expected below
// depend on it.
ByteVector Frames(int count, uint8_t b3 = kJointStereo)
{
    ByteVector out;
    for (int i = 0; i < count; ++i) {
        const ByteVector frame = Mp3Frame(kMpeg1, k128k44, b3, k128k44Bytes);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// Builds a tag whose size field counts the body only, not its own ten header bytes. The body is
// filled with 0x55, which can't be taken for a frame sync.
ByteVector Id3Tag(uint32_t bodySize)
{
    ByteVector tag = {'I', 'D', '3', 4, 0, 0};
    // The size is stored as four groups of seven bits, highest first: 300 = 2 * 128 + 44 becomes
    // 0, 0, 2, 44.
    for (int shift = 21; shift >= 0; shift -= 7) tag.push_back(uint8_t((bodySize >> shift) & 0x7F));
    tag.insert(tag.end(), bodySize, uint8_t(0x55));
    return tag;
}

TEST(Mp3Probe, HeadersOfLayer3WithAKnownRateAreAccepted)
{
    // Bytes b1 to b3 follow a fixed 0xFF. For the CRC row, 0xE4 selects 320 kbit/s and 48 kHz, and
    // 144 * 320000 / 48000 = 960. MPEG-2 and 2.5 frames hold 576 samples, so their factor is 72:
    // 72 * 8000 / 8000 = 72. Refused rows leave the expected values at 0, and those are not
    // compared.
    const struct {
        const char* name;
        uint8_t b1, b2, b3;
        bool accepted;
        uint32_t rate = 0, bitRate = 0, samples = 0, frameBytes = 0;
        uint8_t mode = 0;
    } cases[] = {
        {"MPEG-1 128k 44.1 kHz joint stereo", 0xFB, 0x90, 0x40, true, 44100, 128, 1152, 417, 1},
        {"the same padded", 0xFB, 0x92, 0x40, true, 44100, 128, 1152, 418, 1},
        {"MPEG-1 320k 48 kHz stereo, CRC", 0xFA, 0xE4, 0x00, true, 48000, 320, 1152, 960, 0},
        {"MPEG-2 64k 22.05 kHz mono", 0xF3, 0x80, 0xC0, true, 22050, 64, 576, 208, 3},
        {"MPEG-2.5 8k 8 kHz dual channel", 0xE3, 0x18, 0x80, true, 8000, 8, 576, 72, 2},
        {"no frame sync", 0xDB, 0x90, 0x40, false},
        {"reserved version", 0xEB, 0x90, 0x40, false},
        {"Layer I", 0xFF, 0x90, 0x40, false},
        {"Layer II", 0xFD, 0x90, 0x40, false},
        {"reserved sampling rate", 0xFB, 0x9C, 0x40, false},
        {"free format bit rate", 0xFB, 0x00, 0x40, false},
        {"invalid bit rate index 15", 0xFB, 0xF0, 0x40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteVector bytes = {0xFF, c.b1, c.b2, c.b3};
        const auto header = ParseMp3FrameHeader(bytes);
        // This has to be an assertion that stops the test: after it, an accepted row is known to
        // have a header to look into.
        ASSERT_EQ(header.has_value(), c.accepted);
        if (!header) continue;
        EXPECT_EQ(header->sampleRate, c.rate);
        EXPECT_EQ(header->bitRate, c.bitRate);
        EXPECT_EQ(header->samplesPerFrame, c.samples);
        EXPECT_EQ(header->FrameBytes(), c.frameBytes);
        // frameLength leaves out the four header bytes, so a 417-byte frame reports 413. A walk
        // must step by FrameBytes() instead.
        EXPECT_EQ(header->frameLength, c.frameBytes - 4);
        EXPECT_EQ(header->channelMode, c.mode);
    }
}

// Every header a walk accepts moves it on by a frame of at least 24 bytes
// (MPEG-2, 8 kbit/s, 24 kHz), so no walk stands still or runs backwards, and
// a walk over n bytes takes at most n / 24 steps.
TEST(Mp3Probe, EveryAcceptedHeaderAdvancesTheWalkByAtLeast24Bytes)
{
    int accepted = 0;
    for (int b1 = 0; b1 < 256; ++b1)
        for (int b2 = 0; b2 < 256; ++b2) {
            // Only the second and third bytes vary, since they alone decide acceptance and frame
            // size here; the fourth, with the channel mode, stays 0.
            const ByteVector bytes = {0xFF, uint8_t(b1), uint8_t(b2), 0};
            const auto header = ParseMp3FrameHeader(bytes);
            if (!header) continue;
            // The total has to come to 1008, so a parser that lets one reserved combination
            // through, or refuses one valid combination, fails even if the sizes are right.
            ++accepted;
            EXPECT_GE(header->FrameBytes(), 24u) << b1 << " " << b2;
            EXPECT_NE(header->bitRateIndex, 0);
            EXPECT_NE(header->bitRateIndex, 15);
        }
    // 3 versions x 2 protection bits x 14 bit rates x 3 sampling rates x 2 padding x 2 private
    EXPECT_EQ(accepted, 3 * 2 * 14 * 3 * 2 * 2);
}

TEST(Mp3Probe, Id3v2SizeIsItsSevenBitFieldsPlusTheHeader)
{
    // The fields 2 and 1 give 2 * 128 + 1 = 257, and the result of 267 includes the header, so it
    // is the offset of the first byte after the tag.
    EXPECT_EQ(GetId3v2Size(ByteVector{'I', 'D', '3', 4, 0, 0, 0, 0, 2, 1}), (2u << 7 | 1) + 10);
    // Zero means "no tag". It is expected for a size byte with its top bit set, for nine bytes
    // where a header needs ten, and for a wrong identifier.
    EXPECT_EQ(GetId3v2Size(ByteVector{'I', 'D', '3', 4, 0, 0, 0, 0x80, 2, 1}), 0u);
    EXPECT_EQ(GetId3v2Size(ByteVector{'I', 'D', '3', 4, 0, 0, 0, 0, 2}), 0u);
    EXPECT_EQ(GetId3v2Size(ByteVector{'I', 'D', '4', 4, 0, 0, 0, 0, 2, 1}), 0u);
}

TEST(Mp3Probe, OneMpeg1FrameHoldsTheSamplesLeftAfterTheCodecDelay)
{
    Mp3Summary summary;
    ASSERT_TRUE(ScanMp3Frames(Frames(1, kMono), summary));
    // The 1104 samples of delay come off once per stream and not once per frame: one frame leaves
    // 48, three frames leave 3456 - 1104 = 2352.
    EXPECT_EQ(summary.sampleCount, 1152u - 1104u);
    EXPECT_EQ(summary.sizeByte, 1);
    EXPECT_EQ(summary.typeByte, 0);
    EXPECT_EQ(summary.rateCode, 3);
    EXPECT_EQ(summary.bitRate, 128);
    // The summary is reused on purpose: a second scan has to replace the earlier result, not add
    // to it.
    ASSERT_TRUE(ScanMp3Frames(Frames(3), summary));
    EXPECT_EQ(summary.sampleCount, 3 * 1152u - 1104u);
    EXPECT_EQ(summary.typeByte, 1);
}

TEST(Mp3Probe, TheWalkStartsAfterAnId3TagAndZerosAndEndsAtACutOrBadFrame)
{
    ByteVector tagged = Id3Tag(300);
    tagged.insert(tagged.end(), 7, uint8_t(0));
    // 10 header bytes, 300 of body and 7 zeros put the first frame at 317.
    const size_t first = tagged.size();
    const ByteVector frames = Frames(3);
    tagged.insert(tagged.end(), frames.begin(), frames.end());
    uint64_t offset = 0;
    ASSERT_TRUE(FindFirstMp3Frame(tagged, offset));
    EXPECT_EQ(offset, first);

    ByteVector cut = tagged;
    // One missing byte costs the whole third frame, which leaves 2304 - 1104 = 1200 samples.
    cut.pop_back();  // the third frame is no longer whole
    Mp3Summary summary;
    ASSERT_TRUE(ScanMp3Frames(cut, summary));
    EXPECT_EQ(summary.sampleCount, 2 * 1152u - 1104u);

    ByteVector badThird = tagged;
    // The index is the third byte of the third frame. The walk keeps the two frames before it and
    // doesn't look for a later one.
    badThird[first + 2 * k128k44Bytes + 2] = 0xF0;  // bit-rate index 15
    ASSERT_TRUE(ScanMp3Frames(badThird, summary));
    EXPECT_EQ(summary.sampleCount, 2 * 1152u - 1104u);

    ByteVector notMp3 = Id3Tag(20);
    // Zeros after a tag are skipped, but another byte that starts no frame ends the search, even
    // though good frames follow.
    notMp3.push_back(0x12);
    notMp3.insert(notMp3.end(), frames.begin(), frames.end());
    EXPECT_FALSE(FindFirstMp3Frame(notMp3, offset));
    EXPECT_FALSE(ScanMp3Frames(notMp3, summary));
    // The summary still held 1200 samples from the scan before, so this shows that a failed scan
    // clears it.
    EXPECT_EQ(summary.sampleCount, 0u);
}

TEST(Mp3Probe, FindsTheWholeFrameHoldingASample)
{
    const ByteVector frames = Frames(3);
    // Positions count raw samples, without taking off the delay. Frame 2 covers 2304 to 3455 and
    // starts at 2 * 417 = 834; 3456 is the first sample past the three frames.
    const struct {
        uint64_t target;
        bool found;
        uint64_t offset = 0, frame = 0, firstSample = 0;
    } cases[] = {
        {0, true, 0, 0, 0},
        {1151, true, 0, 0, 0},
        {1152, true, 417, 1, 1152},
        {3455, true, 834, 2, 2304},
        {3456, false},
    };
    for (const auto& c : cases) {
        Mp3FramePosition found;
        ASSERT_EQ(FindMp3FrameForSample(frames, c.target, found), c.found) << c.target;
        if (!c.found) continue;
        EXPECT_EQ(found.offset, c.offset);
        EXPECT_EQ(found.frameIndex, c.frame);
        EXPECT_EQ(found.firstSample, c.firstSample);
    }
    Mp3FramePosition found;
    const ByteVector cut(frames.begin(), frames.end() - 1);
    // Sample 2400 belongs to the third frame, which lacks its last byte, so it is not found. The
    // nine bytes below don't hold even one whole frame.
    EXPECT_FALSE(FindMp3FrameForSample(cut, 2400, found));
    EXPECT_FALSE(FindMp3FrameForSample(ByteVector(frames.begin(), frames.begin() + 9), 0, found));
}

// 10,000 buffers: random bytes, random bytes behind valid headers, and a
// valid stream cut at every length. The probes stay inside each buffer
// (ASan) and what they report lies inside it; the walks are bounded by the
// test above.
TEST(Mp3Probe, RandomAndCutBuffersAreReadInsideTheirBounds)
{
    // A fixed seed keeps the buffers the same from run to run, so a failure can be repeated.
    std::mt19937 random(2024);
    const ByteVector valid = Frames(4);
    const ByteVector wave = test::Wave16(test::Samples(300, 5), 1, 22050);
    std::vector<ByteVector> buffers;
    for (int i = 0; i < 4000; ++i) {
        ByteVector b(random() % 2048);
        for (uint8_t& byte : b) byte = uint8_t(random());
        // Only odd rounds are altered, the others stay pure noise. The size check keeps the
        // remainder below valid and leaves room for the bytes written at the chosen place.
        if (i % 2 && b.size() > 8) {
            // A frame header at a random place, or a RIFF header in front.
            const size_t at = random() % (b.size() - 4);
            b[at] = 0xFF;
            // The sync bits and the lower layer bit are forced on, while version, the upper layer
            // bit and the CRC bit stay random. Some of these headers are therefore accepted and
            // others refused.
            b[at + 1] = 0xE2 | uint8_t(random() & 0x1D);
            if (i % 4 == 1) std::copy_n(wave.begin(), std::min(wave.size(), b.size()), b.begin());
        }
        buffers.push_back(std::move(b));
    }
    // Four frames make 1668 bytes, so lengths up to 1667 are cuts and the remaining rounds repeat
    // the whole stream.
    for (size_t n = 0; n < 3000; ++n) buffers.emplace_back(valid.begin(), valid.begin() + std::min(n, valid.size()));
    for (size_t n = 0; n < 3000; ++n) buffers.emplace_back(wave.begin(), wave.begin() + std::min(n, wave.size()));
    ASSERT_EQ(buffers.size(), 10000u);
    for (const ByteVector& b : buffers) {
        Mp3Summary summary;
        if (ScanMp3Frames(b, summary)) {
            EXPECT_GT(summary.sampleCount, 0u);
        }
        Mp3FramePosition found;
        if (FindMp3FrameForSample(b, 2000, found)) {
            EXPECT_LT(found.offset, b.size());
        }
        WaveFormat format;
        uint64_t dataOffset = 0;
        if (ParseWaveHeader(b, format, dataOffset)) {
            // The reported data size has to fit the bytes present, even when the cut file's header
            // promises more.
            EXPECT_LE(dataOffset + format.dataBytes, b.size());
            WaveByteRange range;
            // The result is ignored on purpose: the range has to lie inside the buffer whether or
            // not the sample was found.
            GetWaveSampleRange(b, 10, range);
            EXPECT_LE(range.offset + range.count, b.size());
        }
    }
}

} // namespace

} // namespace kvx
