// Sounds of hand-made movies decoded into files: WAV images of uncompressed
// and ADPCM sound, the MP3 stream of MP3 sound.
#include "parsed_movie.h"
#include "swf/records/tag_code.h"

#include "../codec/adpcm_samples.h"
#include "util/limits.h"

#include "support/adpcm_bits.h"
#include "support/little_endian.h"
#include "support/media_records.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;
using test::Bytes;
using test::DecodeAdpcm;
using test::kSoundAdpcm;
using test::kSoundMp3;
using test::kSoundUncompressed;
using test::ParsedMovie;
using test::SoundFormatByte;
using test::SwfFixtureBuilder;
using Samples = std::vector<int16_t>;

// The fields of a WAV image as BuildWav lays it out.
struct Wav {
    explicit Wav(const ByteVector& file)
        : channels(test::LeU16(file, 22)), sampleRate(test::LeU32(file, 24)), bitsPerSample(test::LeU16(file, 34)),
          data(file.begin() + 44, file.end())
    {
        EXPECT_EQ(test::LeU32(file, 4), file.size() - 8);
        EXPECT_EQ(test::LeU32(file, 40), data.size());
    }
    Samples Samples16() const { return test::S16le(data); }

    uint16_t channels;
    uint32_t sampleRate;
    uint16_t bitsPerSample;
    ByteVector data;
};

struct Decoded {
    bool ok = false;
    ByteVector bytes;
};

Decoded Decode(const ParsedMovie& movie, uint16_t code)
{
    Decoded out;
    const CSWFTag* record = movie.Record(code);
    EXPECT_NE(record, nullptr);
    if (record) out.ok = movie.parse.DecodeSoundTag(out.bytes, *record);
    return out;
}

// A movie of one DefineSound.
Decoded DecodeDefineSound(uint8_t format, uint32_t sampleCount, const ByteVector& data)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineSound, test::DefineSoundBody(1, format, sampleCount, data)).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    EXPECT_TRUE(parsed.ok);
    return Decode(parsed, TagCode::DefineSound);
}

// A movie of one stream head and a block in each of the given frames.
Decoded DecodeStream(uint8_t format, const std::vector<std::pair<uint32_t, ByteVector>>& blocks)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::SoundStreamHead2, test::StreamHeadBody(0, format, 0));
    uint32_t frame = 0;
    for (const auto& [blockFrame, body] : blocks) {
        for (; frame < blockFrame; ++frame) movie.ShowFrame();
        movie.Tag(TagCode::SoundStreamBlock, body);
    }
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    EXPECT_TRUE(parsed.ok);
    return Decode(parsed, TagCode::SoundStreamHead2);
}

// 4-bit ADPCM: a packet header and the codes of `frames - 1` frames.
ByteVector AdpcmData(size_t frames, bool stereo = false)
{
    test::AdpcmBitWriter bits;
    bits.Put(2, 2).Header(1200, 20);
    if (stereo) bits.Header(-1200, 30);
    for (size_t i = 0; i < (frames - 1) * (stereo ? 2 : 1); ++i) bits.Put(uint32_t(i * 7 % 16), 4);
    return bits.bytes();
}

TEST(DecodeSound, AdpcmDefineSound_IsSixteenBitPcmInAWav)
{
    const ByteVector data = AdpcmData(1000);
    const Samples expected = DecodeAdpcm(data, false, 1000);
    // The 8-bit flag does not shrink the samples: ADPCM decodes to 16 bits.
    for (const bool is16Bit : {true, false}) {
        SCOPED_TRACE(is16Bit ? "16-bit" : "8-bit flag");
        const Decoded decoded = DecodeDefineSound(SoundFormatByte(kSoundAdpcm, 2, is16Bit, false), 1000, data);
        ASSERT_TRUE(decoded.ok);
        ASSERT_EQ(decoded.bytes.size(), 2044u);
        const Wav wav(decoded.bytes);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.sampleRate, 22050u);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_EQ(wav.Samples16(), expected);
    }
}

// A count far beyond the data decodes what the data holds, never a buffer of
// the claimed size.
TEST(DecodeSound, AdpcmSampleCountBeyondTheData_DecodesWhatTheDataHolds)
{
    for (const bool stereo : {false, true}) {
        for (const bool is16Bit : {true, false}) {
            SCOPED_TRACE(testing::Message() << "stereo " << stereo << " 16-bit " << is16Bit);
            ByteVector data(100);
            for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 37 + 0x80);
            const Decoded decoded =
                DecodeDefineSound(SoundFormatByte(kSoundAdpcm, 3, is16Bit, stereo), 0xFFFFFFFF, data);
            ASSERT_TRUE(decoded.ok);
            const uint64_t frames = AdpcmDecoder::FramesInData(data, stereo);
            EXPECT_EQ(Wav(decoded.bytes).Samples16(), DecodeAdpcm(data, stereo, frames));
        }
    }
}

TEST(DecodeSound, UncompressedDefineSound_KeepsItsSampleFormat)
{
    const ByteVector pcm = {0x80, 0x90, 0xA0, 0x70, 0x60};
    for (const unsigned format : {0u, 3u}) {
        const Decoded decoded = DecodeDefineSound(SoundFormatByte(format, 0, false, true), 5, pcm);
        ASSERT_TRUE(decoded.ok);
        const Wav wav(decoded.bytes);
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.sampleRate, 5512u);
        EXPECT_EQ(wav.bitsPerSample, 8);
        EXPECT_EQ(wav.data, pcm);
    }
}

TEST(DecodeSound, Mp3DefineSound_IsTheDataAfterSeekSamples)
{
    const Decoded decoded = DecodeDefineSound(SoundFormatByte(kSoundMp3, 3, true, true), 1152,
                                              Bytes().U16(0x1234).Raw({0xFF, 0xFB, 0x90, 0x64, 0x00}));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.bytes, (ByteVector{0xFF, 0xFB, 0x90, 0x64, 0x00}));
}

TEST(DecodeSound, FormatsWithoutADecoder_GiveNothing)
{
    for (const unsigned format : {4u, 5u, 6u, 7u, 11u, 15u}) {
        SCOPED_TRACE(format);
        const Decoded decoded = DecodeDefineSound(SoundFormatByte(format, 1, true, false), 10, ByteVector(20, 1));
        EXPECT_FALSE(decoded.ok);
        EXPECT_TRUE(decoded.bytes.empty());
        EXPECT_FALSE(DecodeStream(SoundFormatByte(format, 1, true, false), {{0, ByteVector(20, 1)}}).ok);
    }
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, Bytes().U16(1).U32(0).Raw({1, 2})).ShowFrame().End();
    const ParsedMovie other(movie.Fws());
    EXPECT_FALSE(Decode(other, TagCode::DefineBinaryData).ok);
}

TEST(DecodeSound, StreamHeadWithoutBlocks_GivesNoBytes)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::SoundStreamHead, test::StreamHeadBody(0, SoundFormatByte(kSoundMp3, 2, true, false), 0))
        .ShowFrame()
        .End();
    const Decoded decoded = Decode(ParsedMovie(movie.Fws()), TagCode::SoundStreamHead);
    EXPECT_TRUE(decoded.ok);
    EXPECT_TRUE(decoded.bytes.empty());
}

// Frames without a block repeat the previous MP3 block, keeping the sound in
// time with the frames; each block loses its SampleCount and SeekSamples.
TEST(DecodeSound, Mp3Stream_RepeatsTheLastBlockIntoSkippedFrames)
{
    const uint8_t mp3 = SoundFormatByte(kSoundMp3, 2, true, false);
    const Decoded decoded = DecodeStream(mp3, {{0, {0, 0, 0, 0, 0xA0, 0xA1}},
                                               {1, {0, 0, 0, 0, 0xB0}},
                                               {3, {0, 0, 0, 0, 0xD0, 0xD1}},
                                               {4, {9, 9, 9, 9}},
                                               {6, {0, 0, 0, 0, 0xF0}}});
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.bytes, (ByteVector{0xA0, 0xA1, 0xB0, 0xB0, 0xD0, 0xD1, 0xF0}));
}

TEST(DecodeSound, Mp3StreamRepeatsPastTheSoundCap_Fail)
{
    const kvx::ScopedLimit cap(kvx::GetLimits().soundBytes, uint64_t{1000});
    const uint8_t mp3 = SoundFormatByte(kSoundMp3, 2, true, false);
    const ByteVector block = Bytes().U32(0).Fill(100, 0xAA);
    EXPECT_TRUE(DecodeStream(mp3, {{0, block}, {9, block}}).ok);
    const Decoded over = DecodeStream(mp3, {{0, block}, {10, block}});
    EXPECT_FALSE(over.ok);
    EXPECT_TRUE(over.bytes.empty());
}

TEST(DecodeSound, UncompressedStream_JoinsItsBlocks_SkippedFramesStaySilent)
{
    const uint8_t format = SoundFormatByte(kSoundUncompressed, 3, true, true);
    const Decoded decoded = DecodeStream(format, {{0, {1, 2, 3, 4}}, {2, {5, 6}}});
    ASSERT_TRUE(decoded.ok);
    const Wav wav(decoded.bytes);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 44100u);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.data, (ByteVector{1, 2, 3, 4, 5, 6}));
}

// Every block is an ADPCM stream of its own, its frames counted from its
// length: whole packets, or one frame per code after the header bits (a
// mono block whose codes fill its last byte counts one frame less than it
// holds), never more than the block holds; a block too short for any code
// gives nothing.
TEST(DecodeSound, AdpcmStream_DecodesEachBlockAlone)
{
    struct Case {
        bool stereo;
        size_t tenCounts;    // of a block of 10 frames (4 bits over in mono)
        size_t threeCounts;  // of a block of 3 frames (no bit over in mono)
    };
    for (const Case c : {Case{false, 10, 2}, Case{true, 10, 3}}) {
        SCOPED_TRACE(c.stereo ? "stereo" : "mono");
        const ByteVector ten = AdpcmData(10, c.stereo);
        const ByteVector three = AdpcmData(3, c.stereo);
        const Decoded decoded = DecodeStream(SoundFormatByte(kSoundAdpcm, 1, false, c.stereo),
                                             {{0, ten}, {1, {0x80}}, {2, {0x80, 0, 0}}, {3, three}});
        ASSERT_TRUE(decoded.ok);
        const Wav wav(decoded.bytes);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_EQ(wav.sampleRate, 11025u);
        Samples expected = DecodeAdpcm(ten, c.stereo, c.tenCounts);
        const Samples tail = DecodeAdpcm(three, c.stereo, c.threeCounts);
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(wav.Samples16(), expected);
    }
}

// ffmpeg's adpcm_swf as the oracle: its FLV packets as the blocks of a
// stream, and joined into one DefineSound, decode as ffmpeg decodes them.
TEST(DecodeSound, AdpcmOracle_StreamAndDefineSoundDecodeAsFfmpegDoes)
{
    for (const bool stereo : {false, true}) {
        const std::string name = stereo ? "adpcm-stereo" : "adpcm-sine-mono";
        SCOPED_TRACE(name);
        const auto dir = test::RepoFixturesDir() / "sound";
        const auto packets = test::FlvAudioPackets(test::ReadBytes(dir / (name + ".flv")));
        const Samples expected = test::S16le(test::ReadBytes(dir / (name + ".s16le")));
        ASSERT_FALSE(packets.empty());
        const uint8_t format = SoundFormatByte(kSoundAdpcm, stereo ? 1 : 2, true, stereo);

        std::vector<std::pair<uint32_t, ByteVector>> blocks;
        for (uint32_t p = 0; p < packets.size(); ++p) blocks.emplace_back(p, packets[p]);
        const Decoded stream = DecodeStream(format, blocks);
        ASSERT_TRUE(stream.ok);
        EXPECT_EQ(Wav(stream.bytes).Samples16(), expected);

        // One stream: the code-size field once, the packets back to back.
        test::AdpcmBitWriter joined;
        const size_t channels = stereo ? 2 : 1;
        for (size_t p = 0; p < packets.size(); ++p) {
            const size_t bits = 2 + channels * (22 + (AdpcmDecoder::kPacketFrames - 1) * 4);
            for (size_t b = p == 0 ? 0 : 2; b < bits; ++b) joined.Put(packets[p][b / 8] >> (7 - b % 8) & 1, 1);
        }
        const Decoded sound = DecodeDefineSound(format, uint32_t(expected.size() / channels), joined.bytes());
        ASSERT_TRUE(sound.ok);
        const Wav wav(sound.bytes);
        EXPECT_EQ(wav.channels, channels);
        EXPECT_EQ(wav.Samples16(), expected);
    }
}

} // namespace

} // namespace kvx
