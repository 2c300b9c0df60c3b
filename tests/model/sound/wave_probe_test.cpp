/*
 * Feeds WAVE files to the probe that decides whether a buffer can be used unchanged and that finds
 * the sample bytes in it. The files are built chunk by chunk, some then patched at single bytes to
 * break one rule at a time, and one comes from libsndfile to bring in another writer's padding.
 * ReadWaveInfo and IsWaveData have to agree on each file in the table. A stereo frame counts as
 * one sample, both in the counts and in the ranges.
 */
#include "model/sound/sound_samples.h"
#include "support/fixtures.h"

#include "model/sound/wave_probe.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace kvx {

namespace {

using test::ByteVector;
using test::FormatBody;
using test::RiffWave;

ByteVector Pcm(size_t bytes)
{
    ByteVector out(bytes);
    for (size_t i = 0; i < bytes; ++i) out[i] = uint8_t(i * 7);
    return out;
}

TEST(WaveProbe, ReadsPcmWavesAndRefusesWhatCannotBePlayedAsItIs)
{
    const ByteVector fmt16Stereo = FormatBody(1, 2, 44100, 16);
    const ByteVector fmt8Mono = FormatBody(1, 1, 22050, 8);
    ByteVector trailing = RiffWave({{"fmt ", fmt16Stereo}, {"data", Pcm(40)}});
    // The RIFF size is left alone, so this byte lies outside the body.
    trailing.push_back(0);
    ByteVector riffSizeTooLarge = RiffWave({{"fmt ", fmt16Stereo}, {"data", Pcm(40)}});
    // Raises the low byte of the RIFF size from 76 to 78 to match the two bytes added next. The
    // sizes then agree, and what remains wrong is that two bytes are too few for the 8-byte header
    // of a chunk.
    riffSizeTooLarge[4] += 2;
    riffSizeTooLarge.resize(riffSizeTooLarge.size() + 2);
    ByteVector dataPastTheEnd = RiffWave({{"fmt ", fmt8Mono}, {"data", Pcm(40)}});
    // Counted from the end: 40 data bytes and the 4 size bytes in front of them, so this is the
    // low byte of the size.
    dataPastTheEnd[dataPastTheEnd.size() - 44] = 60;  // the data size says 60 bytes
    ByteVector noPadAtTheEnd = RiffWave({{"fmt ", fmt8Mono}, {"data", Pcm(41)}});
    noPadAtTheEnd.pop_back();
    // Lowers the RIFF size from 78 to 77, so that the absent pad byte is the one irregular thing
    // left.
    noPadAtTheEnd[4] -= 1;

    // Expected samples are data bytes over frame size: 40 / 4 = 10 for 16-bit stereo and 41 / 1 =
    // 41 for 8-bit mono. A file with no data chunk is accepted with 0 samples, but data in front
    // of its format is refused. size is 1 for 16 bits, type is 1 for stereo, and rate is the rate
    // code.
    const struct {
        const char* name;
        ByteVector file;
        bool accepted;
        uint32_t samples = 0;
        uint8_t size = 0, type = 0, rate = 0;
    } cases[] = {
        {"16-bit stereo", RiffWave({{"fmt ", fmt16Stereo}, {"data", Pcm(40)}}), true, 10, 1, 1, 3},
        {"8-bit mono, odd data with its pad byte, a chunk after it",
         RiffWave({{"fmt ", fmt8Mono}, {"data", Pcm(41)}, {"LIST", Pcm(6)}}), true, 41, 0, 0, 2},
        {"odd chunk with its pad byte before the data",
         RiffWave({{"fmt ", fmt8Mono}, {"junk", Pcm(3)}, {"data", Pcm(8)}}), true, 8, 0, 0, 2},
        {"odd data without a pad byte at the end", noPadAtTheEnd, true, 41, 0, 0, 2},
        {"48 kHz", RiffWave({{"fmt ", FormatBody(1, 1, 48000, 16)}, {"data", Pcm(4)}}), true, 2, 1, 0, 48},
        {"no data chunk", RiffWave({{"fmt ", fmt8Mono}}), true, 0, 0, 0, 2},
        {"a byte after the RIFF body", trailing, false},
        {"stray bytes after the last chunk", riffSizeTooLarge, false},
        {"data chunk past the buffer", dataPastTheEnd, false},
        {"no channel", RiffWave({{"fmt ", FormatBody(1, 0, 22050, 16)}, {"data", Pcm(8)}}), false},
        {"three channels", RiffWave({{"fmt ", FormatBody(1, 3, 22050, 16)}, {"data", Pcm(12)}}), false},
        {"not PCM", RiffWave({{"fmt ", FormatBody(3, 1, 22050, 32)}, {"data", Pcm(8)}}), false},
        {"3 kHz", RiffWave({{"fmt ", FormatBody(1, 1, 3000, 16)}, {"data", Pcm(8)}}), false},
        {"24-bit", RiffWave({{"fmt ", FormatBody(1, 1, 22050, 24)}, {"data", Pcm(9)}}), false},
        {"data before fmt", RiffWave({{"data", Pcm(8)}, {"fmt ", fmt8Mono}}), false},
        {"format chunk cut short",
         RiffWave({{"fmt ", ByteVector(fmt8Mono.begin(), fmt8Mono.begin() + 12)}, {"data", Pcm(8)}}), false},
        {"not RIFF", ByteVector(60, 0), false},
        {"shorter than its header", ByteVector{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaveInfo info;
        ASSERT_EQ(ReadWaveInfo(c.file, info), c.accepted);
        EXPECT_EQ(IsWaveData(c.file), c.accepted);
        // Refused rows leave their numbers at 0, which says nothing about what info then holds.
        if (!c.accepted) continue;
        EXPECT_EQ(info.sampleCount, c.samples);
        EXPECT_EQ(info.sizeByte, c.size);
        EXPECT_EQ(info.typeByte, c.type);
        EXPECT_EQ(info.rateCode, c.rate);
    }
}

// libsndfile writes an odd title as an INFO string with its pad byte, and
// 2205 8-bit samples as an odd data chunk with its pad byte after it.
TEST(WaveProbe, AcceptsAWaveOfLibsndfileWithOddChunksAndTheirPadBytes)
{
    test::ScratchDir dir;
    const test::Samples samples = test::Sine(440, 22050, 0.1);
    // The test rests on an odd count: 0.1 s at 22050 Hz is 2205 samples, one byte each as 8-bit
    // mono.
    ASSERT_EQ(samples.size() % 2, 1u);
    test::WriteSoundFile(dir / "titled.wav", samples, 1, 22050, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, "odd");
    const ByteVector file = test::ReadBytes(dir / "titled.wav");
    ASSERT_NE(std::search(file.begin(), file.end(), std::begin("INAM"), std::end("INAM") - 1), file.end());
    ASSERT_EQ(file.size() % 2, 0u);
    WaveInfo info;
    ASSERT_TRUE(ReadWaveInfo(file, info));
    EXPECT_EQ(info.sampleCount, samples.size());
    EXPECT_EQ(info.sizeByte, 0);
    EXPECT_EQ(info.rateCode, 2);
}

TEST(WaveProbe, SampleRangesStartAtTheSampleAndEndWithTheData)
{
    const ByteVector file = RiffWave({{"fmt ", FormatBody(1, 2, 44100, 16)}, {"data", Pcm(40)}, {"LIST", Pcm(4)}});
    // RIFF header, header of the format chunk, its 16 bytes and the header of the data chunk: the
    // samples start at byte 44.
    const uint64_t data = 12 + 8 + 16 + 8;
    WaveByteRange range;
    ASSERT_TRUE(GetWaveSampleData(file, range));
    EXPECT_EQ(range.offset, data);
    EXPECT_EQ(range.count, 40u);
    ASSERT_TRUE(GetWaveSampleRange(file, 3, range));
    // Three stereo frames of 4 bytes are 12, and 40 - 12 = 28 bytes remain; the LIST chunk behind
    // them must not be counted.
    EXPECT_EQ(range.offset, data + 12);
    EXPECT_EQ(range.count, 28u);
    // The samples run from 0 to 9, so 10 is one past the last. The call fails but still sets an
    // empty range at the end of the data, in place of the one from the call before.
    EXPECT_FALSE(GetWaveSampleRange(file, 10, range));
    EXPECT_EQ(range.offset, data + 40);
    EXPECT_EQ(range.count, 0u);
    // Times 4 this index wraps around 64 bits, and the range must still come out empty.
    EXPECT_FALSE(GetWaveSampleRange(file, ~uint64_t(0), range));
    EXPECT_EQ(range.count, 0u);
}

} // namespace

} // namespace kvx
