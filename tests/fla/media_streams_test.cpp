/*
 * Checks how sounds and video frames become FLA media data. MP3 input is made on the spot by
 * encoding a sine tone, WAVE input by assembling the chunks by hand; both go through
 * zelSound::SetSoundData and then BuildSoundMedia. The re-encoded MP3 is also written to a scratch
 * file and read by ffprobe, so the format is confirmed by an independent reader. The video test
 * writes one small frame and compares fixed offsets in the buffer.
 */
#include "exportkit/mp3_reencoder.h"
#include "fla/fla_target_version.h"
#include "fla/stream_writers.h"
#include "model/sound/mp3_codec.h"
#include "model/sound/sound.h"
#include "model/video/video.h"
#include "support/fixtures.h"
#include "support/little_endian.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace kvx {

namespace {

using test::ByteVector;


// A second of a 440 Hz tone as CBR MP3 frames.
ByteVector ToneMp3(int rate, bool stereo, int kbits)
{
    Mp3Encoder encoder;
    EXPECT_TRUE(encoder.Open(rate, rate, stereo, kbits));
    ByteVector mp3, made;
    int16_t left[Mp3Decoder::kFrameSamples], right[Mp3Decoder::kFrameSamples];
    // Whole frames are encoded, so the last one may run beyond the full second. The sine uses the
    // absolute sample index, which keeps the tone continuous from frame to frame.
    for (int at = 0; at < rate; at += int(Mp3Decoder::kFrameSamples)) {
        for (size_t i = 0; i < Mp3Decoder::kFrameSamples; ++i)
            left[i] = right[i] = int16_t(8000 * std::sin(2 * 3.14159265 * 440 * double(at + int(i)) / rate));
        EXPECT_TRUE(encoder.Encode(left, right, Mp3Decoder::kFrameSamples, made));
        mp3.insert(mp3.end(), made.begin(), made.end());
    }
    // Has to come after the last Encode: the encoder may still hold back output, and without it
    // the end of the tone would be lost.
    EXPECT_TRUE(encoder.Flush(made));
    mp3.insert(mp3.end(), made.begin(), made.end());
    return mp3;
}

void PutU32(ByteVector& out, uint32_t value)
{
    // Lowest byte first, as RIFF requires: 0x00010001 becomes 01 00 01 00.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A PCM WAVE file; a LIST chunk after the samples when asked.
ByteVector WaveFile(uint32_t rate, uint16_t channels, uint16_t bits, const ByteVector& samples, bool listAfter)
{
    ByteVector fmt;
    // Two 16-bit fields in one word: format tag 1 (PCM) in the low half and the channel count in
    // the high half. The last word of the chunk likewise pairs the block size with the bits; mono
    // 16-bit gives 2 and 16.
    PutU32(fmt, 0x00010000u * channels + 1);
    PutU32(fmt, rate);
    PutU32(fmt, rate * channels * bits / 8);
    PutU32(fmt, uint32_t(channels * bits / 8) | uint32_t(bits) << 16);
    ByteVector body = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    PutU32(body, uint32_t(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    body.insert(body.end(), {'d', 'a', 't', 'a'});
    // No pad byte is added after the samples, so their size should be even, as RIFF chunks start
    // on even offsets.
    PutU32(body, uint32_t(samples.size()));
    body.insert(body.end(), samples.begin(), samples.end());
    if (listAfter) {
        body.insert(body.end(), {'L', 'I', 'S', 'T'});
        PutU32(body, 4);
        body.insert(body.end(), {'I', 'N', 'F', 'O'});
    }
    ByteVector file = {'R', 'I', 'F', 'F'};
    // The RIFF size counts from "WAVE" on, without the eight bytes of "RIFF" and the size itself.
    PutU32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(FlaSoundMedia, Mp3IsEncodedAgainAt64KbitsWithItsFormatValues)
{
    // The inputs have 128 and 40 kbit/s, one above and one below the target, and both must come
    // out at 64.
    const struct {
        int rate;
        bool stereo;
        int kbits;
        uint16_t format, exportFormat, bitRateIndex;
        unsigned step;
    } cases[] = {{44100, true, 128, 0x2F, 5, 16, 8}, {22050, false, 40, 0x2A, 2, 7, 4}};
    test::ScratchDir scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        zelSound sound;
        ASSERT_TRUE(sound.SetSoundData(ToneMp3(c.rate, c.stereo, c.kbits)));
        const auto media = kvx::BuildSoundMedia(sound);
        ASSERT_TRUE(media);
        EXPECT_EQ(media->soundFormat, c.format);
        EXPECT_EQ(media->exportFormat, c.exportFormat);
        EXPECT_EQ(media->bitRateIndex, c.bitRateIndex);
        EXPECT_TRUE(media->clearFlag);
        EXPECT_EQ(kvx::Mp3Reencoder::WaveformStep(c.rate), c.step);
        const size_t mp3Bytes = size_t(media->mp3ByteCount);
        // The data is the MP3 bytes, a single byte 1 and then the waveform. This check comes first
        // because the at() calls below rely on that split.
        ASSERT_EQ(media->data.size(), mp3Bytes + 1 + size_t(media->waveformByteCount));
        EXPECT_EQ(media->data.at(0), 0xFF);
        EXPECT_EQ(media->data.at(mp3Bytes), 1);
        const auto file = scratch / ("part" + std::to_string(c.rate) + ".mp3");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before ffprobe opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(media->data.data()),
                                                    std::streamsize(mp3Bytes));
        // The test needs ffprobe at this path on the machine that runs it.
        const auto probe = test::RunCommand("/usr/bin/ffprobe", {"-v", "error", "-show_entries",
                                                        "stream=bit_rate,sample_rate,channels", "-of",
                                                        "default=nw=1", file.string()});
        EXPECT_NE(probe.out.find("bit_rate=64000"), std::string::npos) << probe.out;
        EXPECT_NE(probe.out.find("sample_rate=" + std::to_string(c.rate)), std::string::npos) << probe.out;
        EXPECT_NE(probe.out.find("channels=" + std::to_string(c.stereo ? 2 : 1)), std::string::npos);
    }
}

TEST(FlaSoundMedia, WaveformStepNeverDividesByZero)
{
    // Rates below about 5512, zero and negative ones included, must still give a step of 1, since
    // the step is used as a divisor.
    for (const int rate : {0, 100, 5511, -1}) EXPECT_EQ(kvx::Mp3Reencoder::WaveformStep(rate), 1u) << rate;
    // At 11025 the step is 2, so the values at 0 and 2 are taken. The fifth value does not fill a
    // step and is dropped.
    EXPECT_EQ(kvx::Mp3Reencoder::Waveform({10, 11, 12, 13, 14}, 11025), ByteVector({10, 12}));
}

TEST(FlaSoundMedia, DataWithoutFrameHeaderGivesNoMedia)
{
    ByteVector noise(4096);
    // The mask keeps the bytes below 0x80, so the 0xFF that starts an MP3 frame header cannot
    // occur.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 37 % 251 & 0x7F);
    EXPECT_FALSE(kvx::Mp3Reencoder::Reencode(noise));
    zelSound sound;
    // Sixty-four FF bytes contain the sync bits, but the bit-rate field of such a header is
    // invalid, so sync alone must not be enough.
    sound.SetSoundData(ByteVector(64, 0xFF));
    // Set by hand after SetSoundData, whose result is ignored here, so that BuildSoundMedia is
    // given the data as MP3.
    sound.format = SoundDataMp3;
    EXPECT_FALSE(kvx::BuildSoundMedia(sound));
}

TEST(FlaSoundMedia, WaveSoundsKeepOnlyTheirDataChunk)
{
    const ByteVector samples = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        uint32_t rate;
        uint16_t channels, bits;
        uint16_t format;
    } cases[] = {{22050, 1, 16, 10}, {11025, 2, 8, 5}};
    for (const auto& c : cases) {
        zelSound sound;
        // The LIST chunk after the samples would add 12 bytes if the rest of the file were taken
        // as sound.
        ASSERT_TRUE(sound.SetSoundData(WaveFile(c.rate, c.channels, c.bits, samples, true)));
        const auto media = kvx::BuildSoundMedia(sound);
        ASSERT_TRUE(media);
        EXPECT_EQ(media->soundFormat, c.format);
        EXPECT_EQ(media->data, samples);
        EXPECT_EQ(media->mp3ByteCount, 0);
        // Samples are counted per channel: 8 / 1 / 2 and 8 / 2 / 1 both give 4.
        EXPECT_EQ(media->sampleCount, int32_t(samples.size() / c.channels / (c.bits / 8)));
    }
}

TEST(FlaVideoMedia, FrameTableAndVp6Adjustment)
{
    kvx::ScopedFlaTargetVersion version(8);
    const struct {
        uint16_t width, height;
        uint8_t adjustment;
    } cases[] = {{320, 240, 0x00}, {321, 241, 0x11}};
    for (const auto& c : cases) {
        zelVideo video;
        video.codecId = 4;
        video.width = c.width;
        video.height = c.height;
        // One frame of seven equal bytes, so the length 7 and the value AB are easy to find in the
        // output.
        video.frames = {ByteVector(7, 0xAB)};
        kvx::CFlaStreamBuffer buffer;
        ASSERT_TRUE(kvx::WriteVideoMediaData(buffer, video));
        const ByteVector& bytes = buffer.stream.Bytes();
        // The frame table starts at 80; the width is read at 29, after the first two parts.
        const size_t tableAt = 2 + 27 + 8 + 38 + 5;
        EXPECT_EQ(test::LeU32(bytes, 2 + 27), c.width);
        EXPECT_EQ(test::LeU32(bytes, tableAt), 7u);
        EXPECT_EQ(test::LeU32(bytes, tableAt + 4), 1u);
        EXPECT_EQ(test::LeU32(bytes, tableAt + 8), 5u);
        EXPECT_EQ(bytes.at(tableAt + 12), 0);
        EXPECT_EQ(test::LeU32(bytes, tableAt + 13), 7u);
        // An even size needs no adjustment. One pixel more in both directions gives 1 in each half
        // of the byte. It stands before the frame data but is not counted in the length 7.
        EXPECT_EQ(bytes.at(tableAt + 17), c.adjustment);
        EXPECT_EQ(bytes.at(tableAt + 18), 0xAB);
        // The frame, 1 0 0, and the version-8 trailer with its empty text.
        EXPECT_EQ(bytes.size(), tableAt + 18 + 7 + 9 + 4 + 4 + 4);
    }
}

} // namespace

} // namespace kvx
