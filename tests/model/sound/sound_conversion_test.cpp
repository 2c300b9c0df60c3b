/*
 * Tests the route of a sound from file to output: conversion to a 16-bit WAVE, loading, mixing at
 * a chosen rate, and encoding to MP3. Source signals are sines or constant levels, so length,
 * frequency, peak and fades can be predicted and compared with what the mixer delivers. After each
 * test the fixture checks that no temporary sound file is left, so a test that calls the converter
 * directly has to remove the file it gets.
 */
#include "model/sound/sound_samples.h"
#include "support/fixtures.h"

#include "model/sound/mp3_probe.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/sound/sound_mixer.h"
#include "model/sound/wav_convert.h"
#include "model/sound/wave_probe.h"
#include "util/temp_folder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

namespace kvx {

namespace {

using test::ByteVector;
using test::Samples;

// Every output sample of the mixer from 0 to its end.
Samples ReadAll(CSoundMixer& mixer, int channels)
{
    Samples all(size_t(mixer.TotalSamples()) * size_t(channels));
    Samples block(4096 * size_t(channels));
    // Positions and read counts are per channel, while the buffers hold interleaved samples, hence
    // the multiplication on copying. A read of 0 ends the loop early instead of repeating forever,
    // and the rest then stays zero.
    for (uint64_t at = 0; at < mixer.TotalSamples();) {
        const size_t got = mixer.Read(block, at, 4096);
        if (got == 0) break;
        std::copy_n(block.begin(), got * size_t(channels), all.begin() + ptrdiff_t(at * uint64_t(channels)));
        at += got;
    }
    return all;
}

// Plays the sound once, as one channel at the given rate, with the instance left at its defaults.
// It works for WAVE and MP3 sounds alike.
Samples Decoded(zelSound& sound, uint32_t rate)
{
    zelSoundInstance instance(&sound);
    CSoundMixer mixer(instance, rate, false, 115200);
    return ReadAll(mixer, 1);
}

// Both inputs need at least count samples and must not be silent, since the energies are the
// divisor. Samples are compared index by index, so a shift lowers the score.
double Correlation(const Samples& a, const Samples& b, size_t count)
{
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < count; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

std::vector<double> ZeroCrossings(const Samples& s, size_t from, size_t to)
{
    std::vector<double> at;
    // Each sample is compared with the one before it, so the loop starts one later. Zero counts as
    // positive, and a sine gives two crossings per period.
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) at.push_back(double(i));
    return at;
}

class SoundConversion : public testing::Test {
protected:
    // This runs after the test body, when the sounds local to it are destroyed, so files they own
    // must be gone by now.
    void TearDown() override { EXPECT_TRUE(test::SoundTempFiles().empty()); }
    test::ScratchDir dir;
};

TEST_F(SoundConversion, A16BitWaveLoadsAsItIsWithoutATemporaryFile)
{
    const ByteVector wave = test::Wave16(test::Sine(440, 22050, 0.5, 2), 2, 22050);
    test::WriteFile(dir / "a.wav", wave);
    // The string starts filled so that the check below proves it was cleared. Success with an
    // empty path means that the source can be used as it is.
    std::string converted = "x";
    ASSERT_TRUE(ConvertToWavFile((dir / "a.wav").string(), converted));
    EXPECT_EQ(converted, "");
    zelSound sound;
    ASSERT_TRUE(sound.LoadFromFile((dir / "a.wav").string()));
    EXPECT_EQ(sound.Data(), wave);
    EXPECT_EQ(sound.format, SoundDataWave);
    // The count is per channel: half a second at 22050 Hz is 11025, although the file holds twice
    // as many values.
    EXPECT_EQ(sound.sampleCount, 11025u);
    EXPECT_EQ(sound.typeByte, 1);
    EXPECT_DOUBLE_EQ(sound.duration, 0.5);
    // Preview samples at 5512 Hz, both channels.
    EXPECT_NEAR(double(sound.PreviewSamples().size()), 2 * 11025 / 4.0, 4);
}

TEST_F(SoundConversion, OtherFormatsGoThroughATemporary16BitWave)
{
    const Samples sine = test::Sine(440, 32000, 0.25);
    for (int format : {SF_FORMAT_WAV | SF_FORMAT_PCM_24, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, SF_FORMAT_AIFF | SF_FORMAT_PCM_16,
                       SF_FORMAT_FLAC | SF_FORMAT_PCM_16}) {
        SCOPED_TRACE(format);
        // All formats share one name with a neutral extension, so they have to be recognised by
        // their content.
        const auto path = dir / "source.snd";
        test::WriteSoundFile(path, sine, 1, 32000, format, "title");
        std::string converted;
        ASSERT_TRUE(ConvertToWavFile(path.string(), converted));
        const std::filesystem::path temp(converted);
        EXPECT_EQ(temp.parent_path().string(), kvx::PrivateTempFolder());
        EXPECT_TRUE(temp.filename().string().starts_with("swfsound"));
        EXPECT_EQ(temp.extension(), ".wav");
        WaveInfo info;
        ASSERT_TRUE(ReadWaveInfo(test::ReadBytes(temp), info));
        EXPECT_EQ(info.sizeByte, 1);
        EXPECT_EQ(info.sampleCount, sine.size());
        // The path was handed to the caller, and the file with it; if it stayed, the check after
        // the test would fail.
        std::filesystem::remove(temp);

        zelSound sound;
        ASSERT_TRUE(sound.LoadFromFile(path.string()));
        EXPECT_EQ(sound.format, SoundDataWave);
        EXPECT_EQ(sound.sizeByte, 1);
        // A rate of 32000 Hz is reported as 32, while the MP3 tests see small codes, 3 for 44.1
        // kHz and 2 for 22.05 kHz. Code that reads this field has to handle both kinds of value.
        EXPECT_EQ(sound.rateCode, 32);
        EXPECT_EQ(sound.sampleCount, sine.size());
    }
}

TEST_F(SoundConversion, KeepSourceHandsBackTheMp3FramesAsTheyAre)
{
    const ByteVector mp3 = test::EncodeMp3(test::Sine(440, 44100, 0.5, 2), 2, 44100, 128, 1);
    // A ten-byte header with a body of 4, so the MP3 frames start at offset 14.
    ByteVector file = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 4, 'T', 'I', 'T', '2'};
    file.insert(file.end(), mp3.begin(), mp3.end());
    test::WriteFile(dir / "a.mp3", file);
    zelSound sound;
    ASSERT_TRUE(sound.LoadFromFile((dir / "a.mp3").string()));
    EXPECT_EQ(sound.Data(), file);
    EXPECT_EQ(sound.format, SoundDataMp3);
    EXPECT_EQ(sound.rateCode, 3);
    EXPECT_EQ(sound.typeByte, 1);
    sound.keepSource = 1;
    // With keepSource set, the rate, bit rate and channel arguments have no effect, and the result
    // is the loaded file without its tag.
    EXPECT_EQ(sound.EncodeToMp3(22050, 32, false), mp3);
    sound.keepSource = 0;
    // Without keepSource the same arguments count: the 44.1 kHz, 128 kbit/s stereo source comes
    // out as 22.05 kHz mono at 32 kbit/s.
    const ByteVector encoded = sound.EncodeToMp3(22050, 32, false);
    ASSERT_FALSE(encoded.empty());
    Mp3Summary summary;
    ASSERT_TRUE(ScanMp3Frames(encoded, summary));
    EXPECT_EQ(summary.rateCode, 2);
    EXPECT_EQ(summary.typeByte, 0);
    EXPECT_EQ(summary.bitRate, 32);
}

TEST_F(SoundConversion, OneSecondOfMono22kHzEncodesToFrames)
{
    zelSound sound;
    ASSERT_TRUE(sound.SetSoundData(test::Wave16(test::Sine(1000, 22050, 1.0), 1, 22050)));
    const ByteVector mp3 = sound.EncodeToMp3(22050, 32, false);
    ASSERT_FALSE(mp3.empty());
    // The output starts with a frame and not with a tag.
    EXPECT_EQ(mp3[0], 0xFF);
    Mp3Summary summary;
    ASSERT_TRUE(ScanMp3Frames(mp3, summary));
    EXPECT_EQ(summary.rateCode, 2);
    // The tolerance is one MPEG-2 frame of 576 samples, because an encoder can only deliver whole
    // frames.
    EXPECT_NEAR(double(summary.sampleCount), 22050.0, 576.0);
}

TEST_F(SoundConversion, TheWaveformOfA44kMonoMp3HasOneValuePer8Samples)
{
    zelSound sound;
    ASSERT_TRUE(sound.SetSoundData(test::EncodeMp3(test::Sine(300, 44100, 0.5), 1, 44100, 64, 3)));
    ASSERT_EQ(sound.format, SoundDataMp3);
    // The division drops a remainder, so up to seven samples at the end have no value of their
    // own.
    EXPECT_EQ(sound.Waveform().size(), sound.sampleCount / 8);
    // Unsigned 8-bit: silence at 0x80, the sine's peaks (12000) near 0x80 ± 47.
    const auto [low, high] = std::minmax_element(sound.Waveform().begin(), sound.Waveform().end());
    // 12000 / 256 is about 47, so the trough should lie near 81; the margin of 4 allows for coding
    // loss.
    EXPECT_NEAR(*low, 0x80 - 47, 4);
    EXPECT_NEAR(*high, 0x80 + 46, 4);
}

TEST_F(SoundConversion, ASineEncodedAndDecodedAgainKeepsItsShapeAndLength)
{
    const Samples sine = test::Sine(1000, 44100, 2.0);
    zelSound source;
    ASSERT_TRUE(source.SetSoundData(test::Wave16(sine, 1, 44100)));
    zelSound mp3;
    ASSERT_TRUE(mp3.SetSoundData(source.EncodeToMp3(44100, 128, false)));
    ASSERT_EQ(mp3.format, SoundDataMp3);
    // Nothing of the 88200 source samples may be lost, and the padding to whole frames may add
    // less than one frame of 1152.
    EXPECT_GE(mp3.sampleCount, sine.size());
    EXPECT_LT(mp3.sampleCount, sine.size() + 1152);
    const Samples decoded = Decoded(mp3, 44100);
    ASSERT_EQ(decoded.size(), mp3.sampleCount);
    // No lag is applied, so this also checks the removal of the codec delay: a period is 44.1
    // samples, and a shift of only three would already score about 0.91.
    EXPECT_GT(Correlation(decoded, sine, sine.size()), 0.95);
}

TEST_F(SoundConversion, ResamplingKeepsFrequencyAndPeak)
{
    const Samples sine = test::Sine(1000, 44100, 1.0, 1, 16000);
    zelSound sound;
    ASSERT_TRUE(sound.SetSoundData(test::Wave16(sine, 1, 44100)));
    const Samples out = Decoded(sound, 11025);
    // 44100 / 11025 = 4, so one second gives exactly a quarter of the source's samples.
    ASSERT_EQ(out.size(), 11025u);
    // Past the filter's start, zero crossings come every 11025 / 2000 samples.
    const std::vector<double> crossings = ZeroCrossings(out, 100, out.size() - 100);
    ASSERT_GT(crossings.size(), 100u);
    // Single crossings fall on whole samples, 5 or 6 apart. Averaging from the first to the last
    // brings out the true spacing of about 5.51 closely enough for the 1 % limit.
    const double spacing = (crossings.back() - crossings.front()) / double(crossings.size() - 1);
    EXPECT_NEAR(spacing, 11025.0 / 2000.0, 11025.0 / 2000.0 * 0.01);
    // The first and last 100 samples are left out, because the filter has no full input there.
    const int16_t peak = *std::max_element(out.begin() + 100, out.end() - 100);
    EXPECT_NEAR(peak, 16000, 1600);
}

TEST_F(SoundConversion, AMixerPastItsTotalDeliversTheRestAndZeros)
{
    zelSound sound;
    ASSERT_TRUE(sound.SetSoundData(test::Wave16(Samples(1000, 9000), 1, 22050)));
    zelSoundInstance instance(&sound);
    CSoundMixer mixer(instance, 22050, true, 512);
    ASSERT_EQ(mixer.TotalSamples(), 1000u);
    // Filled with 1, so the zeros found later must have been written by the mixer.
    Samples buffer(2 * 100, 1);
    EXPECT_EQ(mixer.Read(buffer, 960, 100), 40u);
    EXPECT_EQ(buffer[2 * 39], 9000);
    EXPECT_EQ(buffer[2 * 39 + 1], 9000);
    // 40 delivered frames of two channels fill 80 values. The rest has to be cleared, so a caller
    // can play the whole buffer without looking at the count.
    EXPECT_TRUE(std::all_of(buffer.begin() + 80, buffer.end(), [](int16_t v) { return v == 0; }));
    EXPECT_EQ(mixer.Read(buffer, 1000, 100), 0u);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](int16_t v) { return v == 0; }));
}

TEST_F(SoundConversion, MixerAppliesTheEnvelopeAndLoops)
{
    zelSound sound;
    ASSERT_TRUE(sound.SetSoundData(test::Wave16(Samples(441, 10000), 1, 44100)));
    zelSoundInstance instance(&sound);
    // Two loops of 441 samples make 882. The fade spans that whole length and doesn't restart: at
    // 700, inside the second loop, left is down to 10000 * 182 / 882 = 2063 and right is up to
    // 7936.
    instance.loopCount = 2;
    instance.info.effect = SoundEffectFadeLeftToRight;
    CSoundMixer mixer(instance, 44100, true, 4096);
    ASSERT_EQ(mixer.TotalSamples(), 882u);
    const Samples out = ReadAll(mixer, 2);
    // Left fades out and right fades in over both loops.
    EXPECT_NEAR(out[2 * 100], 10000 * (882 - 100) / 882, 30);
    EXPECT_NEAR(out[2 * 100 + 1], 10000 * 100 / 882, 30);
    EXPECT_NEAR(out[2 * 700], 10000 * (882 - 700) / 882, 30);
    EXPECT_NEAR(out[2 * 700 + 1], 10000 * 700 / 882, 30);
}

// Reading an MP3 sound at any place gives the samples a read from its
// start gives there.
TEST_F(SoundConversion, Mp3ReadsAtAnyPlaceMatchTheSequentialDecode)
{
    zelSound sound;
    ASSERT_TRUE(sound.SetSoundData(test::EncodeMp3(test::Sine(700, 22050, 1.0), 1, 22050, 48, 3)));
    zelSoundInstance instance(&sound);
    CSoundMixer sequential(instance, 22050, false, 1000);
    const Samples all = ReadAll(sequential, 1);
    // A second mixer is used, so that nothing decoded by the sequential one can help here.
    CSoundMixer jumping(instance, 22050, false, 1000);
    Samples block(300);
    // The order mixes jumps forward and back, so the decoder has to start again in mid-stream and
    // still match sample for sample.
    for (uint64_t at : {uint64_t(15000), uint64_t(3), uint64_t(9000), uint64_t(20000), uint64_t(0)}) {
        const size_t got = jumping.Read(block, at, 300);
        ASSERT_EQ(got, std::min<uint64_t>(300, all.size() - at));
        for (size_t i = 0; i < got; ++i) ASSERT_EQ(block[i], all[at + i]) << at << " + " << i;
    }
}

TEST_F(SoundConversion, DataThatIsNoSoundIsRefusedQuicklyAndLeavesNoFile)
{
    const ByteVector mp3 = test::EncodeMp3(test::Sine(440, 44100, 0.5), 1, 44100, 128, 3);
    const struct {
        const char* name;
        // The cut at 300 bytes falls inside a first frame of 417, so no whole frame is left. The
        // last row is a well-formed WAVE that is refused only for having no samples.
        ByteVector bytes;
    } cases[] = {
        {"1 MB of 0xFF", ByteVector(1 << 20, 0xFF)},
        {"an MP3 cut inside its first frame", ByteVector(mp3.begin(), mp3.begin() + 300)},
        {"an MP3 header alone", ByteVector(mp3.begin(), mp3.begin() + 4)},
        {"text", ByteVector{'h', 'e', 'l', 'l', 'o', '\n'}},
        {"empty", ByteVector{}},
        {"a WAVE without samples", test::Wave16({}, 1, 22050)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(dir / "bad", c.bytes);
        zelSound sound;
        std::vector<int> stages;
        sound.progress = [&](int stage, int, int) {
            stages.push_back(stage);
            return true;
        };
        EXPECT_FALSE(sound.LoadFromFile((dir / "bad").string()));
        // Unlike SetSoundData, a failed load keeps none of the bytes it was given.
        EXPECT_TRUE(sound.Data().empty());
        EXPECT_EQ(sound.format, SoundDataNone);
        // Stages 0 and 2 are reported even for a refused file, and the lack of a 1 shows that it
        // was turned away before the longer work began.
        EXPECT_EQ(stages, (std::vector<int>{0, 2}));
        EXPECT_TRUE(test::SoundTempFiles().empty());
    }
    zelSound missing;
    EXPECT_FALSE(missing.LoadFromFile((dir / "missing.wav").string()));
}

TEST_F(SoundConversion, AProgressCallbackThatSaysStopEndsTheLoad)
{
    for (const ByteVector& file : {test::EncodeMp3(test::Sine(440, 44100, 2.0), 1, 44100, 64, 3),
                              test::Wave16(test::Sine(440, 44100, 2.0), 1, 44100)}) {
        test::WriteFile(dir / "sound", file);
        zelSound sound;
        std::vector<int> stages;
        sound.progress = [&](int stage, int position, int range) {
            stages.push_back(stage);
            EXPECT_EQ(range, 100);
            EXPECT_LE(position, 100);
            // Stops at the first report of stage 1. The load then has to end at once, without a
            // closing stage 2 and without keeping data.
            return stage != 1;
        };
        EXPECT_FALSE(sound.LoadFromFile((dir / "sound").string()));
        EXPECT_EQ(stages, (std::vector<int>{0, 1}));
        EXPECT_TRUE(sound.Data().empty());

        stages.clear();
        sound.progress = [&](int stage, int, int) {
            stages.push_back(stage);
            return true;
        };
        // The same object loads the same file after the stop, so a cancelled load must leave
        // nothing behind that blocks the next one.
        EXPECT_TRUE(sound.LoadFromFile((dir / "sound").string()));
        // At least one report must come between the first stage and the last.
        ASSERT_GE(stages.size(), 3u);
        EXPECT_EQ(stages.front(), 0);
        EXPECT_EQ(stages.back(), 2);
    }
}

} // namespace

} // namespace kvx
