#include "adpcm_samples.h"
#include "codec_test_util.h"

#include "swf/codec/adpcm_decoder.h"

#include "support/adpcm_bits.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;
using test::DecodeAdpcm;
using Samples = std::vector<int16_t>;
using BitWriter = test::AdpcmBitWriter;

TEST(Adpcm, TwoBitCodesAddOrSubtractStepAndHalfStep)
{
    // Step 7 at index 0: code 01 adds 7 + 3; index 2 (step 9): code 11
    // subtracts 9 + 4; index 4 (step 11): code 00 adds 11 >> 1.
    BitWriter bits;
    bits.Put(0, 2).Header(1000, 0).Put(0b01, 2).Put(0b11, 2).Put(0b00, 2);
    EXPECT_EQ(DecodeAdpcm(bits.bytes(), false, 4), (Samples{1000, 1010, 997, 1002}));
}

TEST(Adpcm, CodeSizesThreeAndFiveWeighEveryMagnitudeBit)
{
    // 3 bits at step 16 (index 8): 011 adds 16 + 8 + 16 >> 2. 5 bits at step 16:
    // 11111 subtracts 16 + 8 + 4 + 2 + 16 >> 4.
    BitWriter three;
    three.Put(1, 2).Header(0, 8).Put(0b011, 3);
    EXPECT_EQ(DecodeAdpcm(three.bytes(), false, 2), (Samples{0, 28}));
    BitWriter five;
    five.Put(3, 2).Header(0, 8).Put(0b11111, 5);
    EXPECT_EQ(DecodeAdpcm(five.bytes(), false, 2), (Samples{0, -31}));
}

TEST(Adpcm, SamplesAndStepIndexStayInRange)
{
    // 4-bit codes: 0111 four times passes 32767 and would take the index from
    // 63 to 95; at index 88 (step 32767) 1111 subtracts 61436, twice passing -32768.
    BitWriter high;
    high.Put(2, 2).Header(32767, 63);
    for (int i = 0; i < 4; ++i) high.Put(0b0111, 4);
    high.Put(0b1111, 4).Put(0b1111, 4);
    EXPECT_EQ(DecodeAdpcm(high.bytes(), false, 7), (Samples{32767, 32767, 32767, 32767, 32767, 32767 - 61436, -32768}));

    BitWriter low;
    low.Put(2, 2).Header(0, 0).Put(0, 4).Put(0, 4).Put(0b0100, 4);
    EXPECT_EQ(DecodeAdpcm(low.bytes(), false, 4), (Samples{0, 0, 0, 7}));  // index 0 kept: step 7
}

TEST(Adpcm, PacketHeaderEvery4096Frames)
{
    BitWriter bits;
    bits.Put(2, 2).Header(5, 0);
    for (int i = 1; i < 4096; ++i) bits.Put(0, 4);
    bits.Header(-7, 3).Put(0, 4);  // step 10: code 0 adds 10 >> 3
    const Samples whole = DecodeAdpcm(bits.bytes(), false, 4098);
    EXPECT_EQ(whole[0], 5);
    EXPECT_EQ(whole[4096], -7);
    EXPECT_EQ(whole[4097], -6);

    // Continuing in a second call reads the same stream.
    AdpcmDecoder decoder;
    decoder.Init(bits.bytes(), false);
    Samples parts(4098);
    EXPECT_EQ(decoder.Decode(std::span(parts).first(4095), 4095), 4095u);
    EXPECT_EQ(decoder.Decode(std::span(parts).subspan(4095), 3), 3u);
    EXPECT_EQ(parts, whole);
}

TEST(Adpcm, StereoInterleavesLeftThenRight)
{
    BitWriter bits;
    bits.Put(2, 2).Header(100, 0).Header(-100, 0).Put(0b0100, 4).Put(0b1100, 4);
    EXPECT_EQ(DecodeAdpcm(bits.bytes(), true, 2), (Samples{100, -100, 107, -107}));
}

TEST(Adpcm, PastTheEndTheDataReadsAsZeroBits)
{
    BitWriter bits;
    bits.Put(2, 2).Header(3000, 40).Put(0b0101, 4);
    ByteVector padded = bits.bytes();
    padded.resize(padded.size() + 100, 0);
    EXPECT_EQ(DecodeAdpcm(bits.bytes(), false, 150), DecodeAdpcm(padded, false, 150));
}

TEST(Adpcm, OutputIsBoundedByTheBuffer)
{
    BitWriter bits;
    bits.Put(2, 2).Header(1, 0).Header(2, 0);
    AdpcmDecoder decoder;
    decoder.Init(bits.bytes(), true);
    Samples out(3);
    EXPECT_EQ(decoder.Decode(out, 0xFFFFFFFF), 1u);
    EXPECT_EQ(out, (Samples{1, 2, 0}));
}

TEST(Adpcm, FramesInDataCountsWholeFrames)
{
    struct Case {
        const char* what;
        size_t bytes;
        uint8_t first;  // the code-size field in its top bits
        bool stereo;
        uint64_t frames;
    };
    const Case cases[] = {
        {"nothing", 0, 0x80, false, 0},
        {"part of a header", 2, 0x80, false, 0},
        {"a header", 3, 0x80, false, 1},
        {"a header and two 4-bit codes", 4, 0x80, false, 3},
        {"100 bytes of 4-bit mono", 100, 0x80, false, 1 + (800 - 2 - 22) / 4},
        {"100 bytes of 2-bit stereo", 100, 0x00, true, 1 + (800 - 2 - 44) / 4},
        // One packet is 22 + 4095 x 4 bits; 4104 bytes hold two, a header and a code.
        {"past two packets", 4104, 0x80, false, 2 * 4096 + 1 + 1},
        {"4 GB claimed over 100 bytes", 100, 0xC0, false, 1 + (800 - 2 - 22) / 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteVector data(c.bytes);
        if (!data.empty()) data[0] = c.first;
        EXPECT_EQ(AdpcmDecoder::FramesInData(data, c.stereo), c.frames);
    }
}

// ffmpeg's adpcm_swf encoder and decoder as the oracle: each FLV packet
// alone, and all packets joined into one stream as a movie holds it (the
// code-size field once, packets back to back at bit level).
TEST(AdpcmOracle, DecodesAsFfmpegDoes)
{
    for (const bool stereo : {false, true}) {
        const std::string name = stereo ? "adpcm-stereo" : "adpcm-sine-mono";
        SCOPED_TRACE(name);
        const std::vector<ByteVector> packets = test::FlvAudioPackets(test::CodecFixture("sound", name + ".flv"));
        const Samples expected = test::S16le(test::CodecFixture("sound", name + ".s16le"));
        const size_t channels = stereo ? 2 : 1;
        ASSERT_FALSE(packets.empty());
        ASSERT_EQ(expected.size(), packets.size() * AdpcmDecoder::kPacketFrames * channels);

        Samples separately;
        BitWriter joined;
        for (size_t p = 0; p < packets.size(); ++p) {
            const Samples part = DecodeAdpcm(packets[p], stereo, AdpcmDecoder::kPacketFrames);
            separately.insert(separately.end(), part.begin(), part.end());
            const int codeBits = (packets[p][0] >> 6) + 2;
            const size_t bits = 2 + channels * (22 + (AdpcmDecoder::kPacketFrames - 1) * codeBits);
            ASSERT_LE((bits + 7) / 8, packets[p].size());
            for (size_t b = p == 0 ? 0 : 2; b < bits; ++b) joined.Put(packets[p][b / 8] >> (7 - b % 8) & 1, 1);
        }
        EXPECT_EQ(separately, expected);
        EXPECT_EQ(AdpcmDecoder::FramesInData(joined.bytes(), stereo), expected.size() / channels);
        EXPECT_EQ(DecodeAdpcm(joined.bytes(), stereo, expected.size() / channels), expected);
    }
}

} // namespace

} // namespace kvx
