/*
 * Tests the sound object apart from file loading: its default settings, the temporary file it
 * owns, the sample count read from a kept tag body, and damaged MP3 data. The last test takes the
 * longest path, from the sound through an instance into the mixer and on to the encoder.
 */
#include "model/sound/sound_samples.h"
#include "support/fixtures.h"

#include "model/sound/mp3_probe.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/sound/sound_mixer.h"
#include "util/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvx {

namespace {

using test::ByteVector;

TEST(SoundComponent, ANewSoundHasTheDefaultSettings)
{
    zelSound sound;
    EXPECT_TRUE(sound.IsType(GObjSound));
    EXPECT_TRUE(sound.IsType(GObjComponent));
    EXPECT_EQ(sound.format, SoundDataNone);
    EXPECT_EQ(sound.settingByte, 2);
    EXPECT_EQ(sound.outputStereo, 0);
    EXPECT_EQ(sound.outputRateCode, 1);
    EXPECT_EQ(sound.outputBitRate, 32);
    EXPECT_EQ(sound.keepSource, 0);
    // Bytes of no known format are refused but still stored, so a false result doesn't mean that
    // the sound is empty.
    EXPECT_FALSE(sound.SetSoundData(ByteVector(100, 7)));
    EXPECT_EQ(sound.Data(), ByteVector(100, 7));
    EXPECT_EQ(sound.duration, 0);
    zelSoundInstance none;
    EXPECT_EQ(none.kind, SoundKindNone);
    EXPECT_FALSE(none.hasLoops);
    EXPECT_EQ(none.loopCount, 1);
    zelSoundInstance event(&sound);
    EXPECT_EQ(event.kind, SoundKindEvent);
    EXPECT_TRUE(event.hasLoops);
    EXPECT_EQ(event.info.owner, &event);
}

TEST(SoundComponent, TheTemporaryFileGoesWithTheSoundThatOwnsIt)
{
    const std::string path = kvx::CreateTempFile(kvx::PrivateTempFolder(), "swfsound", ".wav");
    ASSERT_FALSE(path.empty());
    auto sound = std::make_unique<zelSound>();
    sound->tempPath = path;
    // The copy must not take over the path: with two owners, the first to be destroyed would
    // delete the file under the other.
    const std::unique_ptr<zelObj> copy = sound->Clone();
    EXPECT_EQ(static_cast<zelSound&>(*copy).tempPath, "");
    EXPECT_TRUE(std::filesystem::exists(path));
    sound.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SoundComponent, TheSampleCountOfTheKeptDefineSoundBodyFollowsItsFormatByte)
{
    zelSound sound;
    EXPECT_EQ(sound.ReadSampleCount(), 0u);
    // After the format byte, the count is stored low byte first: 44 33 22 11 reads as 0x11223344.
    // A sound without tag bytes gives 0, as checked above.
    sound.SetTagBytes({0x3E, 0x44, 0x33, 0x22, 0x11, 0xFF, 0xFB});
    EXPECT_EQ(sound.ReadSampleCount(), 0x11223344u);
}

// A valid first frame and then bytes no decoder makes sense of: loading,
// mixing and encoding end, with the little the frame holds.
TEST(SoundComponent, Mp3DataThatTurnsToJunkEndsEveryDecodingLoop)
{
    ByteVector data = test::EncodeMp3(test::Sine(440, 44100, 0.1), 1, 44100, 128, 3);
    // Exactly one frame of 128 kbit/s at 44.1 kHz is kept, which leaves 1152 - 1104 = 48 samples.
    // The 0xFF bytes added next look like the start of a sync everywhere.
    data.resize(417);
    data.insert(data.end(), 64 * 1024, 0xFF);
    zelSound sound;
    ASSERT_TRUE(sound.SetSoundData(data));
    EXPECT_EQ(sound.sampleCount, 48u);
    zelSoundInstance instance(&sound);
    instance.loopCount = 1000;
    CSoundMixer mixer(instance, 44100, true, 4096);
    EXPECT_EQ(mixer.TotalSamples(), 48000u);
    std::vector<int16_t> buffer(2 * 1000);
    // The positions go to the start, near the end and back again. At 47990 only 10 of the 48000
    // samples (1000 loops of 48) are left.
    for (uint64_t at : {uint64_t(0), uint64_t(47990), uint64_t(10)})
        EXPECT_EQ(mixer.Read(buffer, at, 1000), std::min<uint64_t>(1000, 48000 - at));
    // The result isn't examined; the call only has to return.
    sound.EncodeToMp3(22050, 32, true);
}

} // namespace

} // namespace kvx
