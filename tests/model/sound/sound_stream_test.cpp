/*
 * Writes sounds, sound instances and libraries to byte streams and reads them back, in the present
 * layout, in older ones put together by hand, and damaged. test::ReadBack gives an empty string on
 * success and the reason otherwise, so the tests look at that before they look at fields. The
 * shared zelDataKeeper holds both the library that instances refer to and the version that selects
 * the layout, so a sound must be added, or SetVersion called, before the read that depends on it.
 */
#include "model/sound/sound_samples.h"
#include "model/support/model_streams.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

// The library takes ownership, so the returned pointer is borrowed and lives as long as the
// library keeps the sound. The check inside is an EXPECT because gtest's ASSERT macros need a
// function that returns void.
zelSound* AddSound(uint16_t id)
{
    auto sound = std::make_unique<zelSound>();
    sound->characterId = id;
    EXPECT_TRUE(sound->SetSoundData(test::Wave16(test::Sine(1000, 22050, 0.05), 1, 22050)));
    return static_cast<zelSound*>(zelDataKeeper::Instance().Library().AddComponent(std::move(sound), true));
}

TEST(SoundStream, SoundRoundTripKeepsEveryStreamedField)
{
    ModelRun run;
    zelSound& sound = *AddSound(7);
    ASSERT_EQ(sound.format, SoundDataWave);
    sound.name = "Symbol 7";
    // Mostly different values, so that a mix-up of fields shows in the checks below.
    sound.settingByte = 5;
    sound.outputStereo = 1;
    sound.outputRateCode = 3;
    sound.outputBitRate = 96;
    sound.fileName = "b\xC3\xA4r.wav";
    sound.keepSource = 1;
    sound.bitRate = 12;
    const ByteVector bytes = test::Streamed(sound);
    zelSound read;
    ASSERT_EQ(test::ReadBack(read, bytes), "");
    EXPECT_EQ(read.characterId, 7);
    EXPECT_EQ(read.Data(), sound.Data());
    EXPECT_EQ(read.format, SoundDataWave);
    EXPECT_EQ(read.duration, sound.duration);
    EXPECT_EQ(read.sampleCount, sound.sampleCount);
    // This and the next two values come from the WAVE header through SetSoundData: 16 bits, mono,
    // 22050 Hz.
    EXPECT_EQ(read.sizeByte, 1);
    EXPECT_EQ(read.typeByte, 0);
    EXPECT_EQ(read.rateCode, 2);
    EXPECT_EQ(read.bitRate, 12);
    EXPECT_EQ(read.settingByte, 5);
    EXPECT_EQ(read.outputStereo, 1);
    EXPECT_EQ(read.outputRateCode, 3);
    EXPECT_EQ(read.outputBitRate, 96);
    EXPECT_EQ(read.Waveform(), sound.Waveform());
    EXPECT_EQ(read.fileName, sound.fileName);
    EXPECT_EQ(read.keepSource, 1);
    // Writing the sound again also catches what has no check of its own here, such as name.
    EXPECT_EQ(test::Streamed(read), bytes);
    const std::unique_ptr<zelObj> clone = sound.Clone();
    EXPECT_EQ(test::Streamed(static_cast<zelSound&>(*clone)), bytes);
    EXPECT_EQ(static_cast<zelSound&>(*clone).PreviewSamples(), sound.PreviewSamples());
}

TEST(SoundStream, InstanceWithACustomEnvelopeRoundTripsAndRefersToTheLibrarySound)
{
    ModelRun run;
    zelSound* sound = AddSound(9);
    zelSoundInstance instance(sound);
    // Just the instance is given the loop count; its info has neither count nor flag, yet the info
    // that is read back must have both.
    instance.loopCount = 3;
    instance.info.flags = SoundInfoSyncNoMultiple | SoundInfoHasEnvelope | SoundInfoHasInPoint;
    instance.info.inPoint = 441;
    // No flag for an out point is among those set above, yet the value has to survive the trip.
    instance.info.outPoint = 0x01020304;
    instance.info.effect = SoundEffectCustom;
    zelSoundEnvelope a, b;
    a.position = 10, a.leftLevel = 32768, a.rightLevel = 0;
    // 70000 does not fit in 16 bits, so a position cut short would show.
    b.position = 70000, b.leftLevel = 1, b.rightLevel = 32768;
    instance.info.customPoints = {a, b};
    const ByteVector bytes = test::Streamed(instance);
    zelSoundInstance read;
    ASSERT_EQ(test::ReadBack(read, bytes), "");
    EXPECT_EQ(read.kind, SoundKindEvent);
    // The very same object and not an equal one: the reference is resolved through the library,
    // which must still hold sound 9 when the instance is read.
    EXPECT_EQ(read.sound, sound);
    EXPECT_TRUE(read.hasLoops);
    EXPECT_EQ(read.loopCount, 3);
    EXPECT_EQ(read.info.owner, &read);
    EXPECT_EQ(read.info.flags, instance.info.flags | SoundInfoHasLoops);
    EXPECT_EQ(read.info.loopCount, 3);
    EXPECT_EQ(read.info.inPoint, 441u);
    EXPECT_EQ(read.info.outPoint, 0x01020304u);
    EXPECT_EQ(read.info.effect, SoundEffectCustom);
    ASSERT_EQ(read.info.customPoints.size(), 2u);
    EXPECT_EQ(read.info.customPoints[1].position, 70000u);
    EXPECT_EQ(read.info.customPoints[1].leftLevel, 1);
    EXPECT_EQ(read.info.customPoints[1].rightLevel, 32768);
    // Written again the loop flag is part of the info.
    instance.info.flags |= SoundInfoHasLoops;
    instance.info.loopCount = 3;
    EXPECT_EQ(test::Streamed(read), test::Streamed(instance));

    // Kind 0 writes no reference; a reference to no sound reads as none.
    zelSoundInstance none;
    none.info.effect = SoundEffectFadeIn;
    const ByteVector noneBytes = test::Streamed(none);
    // The terms add up to 22 bytes, so a reference or an extra field would show here.
    EXPECT_EQ(noneBytes.size(), 4u + 1 + 4 + 4 + 2 + 1 + 1 + 1 + 4);
    zelSoundInstance readNone;
    ASSERT_EQ(test::ReadBack(readNone, noneBytes), "");
    EXPECT_EQ(readNone.info.flags & SoundInfoHasLoops, 0);
    // An instance built from a pointer, even a null one, is of kind SoundKindEvent, so unlike the
    // default one above it does write a reference.
    zelSoundInstance missing(nullptr);
    zelSoundInstance readMissing;
    ASSERT_EQ(test::ReadBack(readMissing, test::Streamed(missing)), "");
    EXPECT_EQ(readMissing.kind, SoundKindEvent);
    EXPECT_EQ(readMissing.sound, nullptr);
}

TEST(SoundStream, OldInfoHasNoEffectByteAndCustomPointsMeanACustomEnvelope)
{
    ModelRun run;
    zelDataKeeper::Instance().SetVersion(1, 61);
    // After the flags, two 32-bit points and the loop count comes at once the number of custom
    // points; the present layout has the effect byte in between. The one point is position 5, left
    // 100, right 200.
    const ByteVector old = test::StreamBytes().U8(0x08).U32(0).U32(0).U16(0).U8(1).U32(5).U16(100).U16(200).bytes();
    zelSoundInfo info;
    ASSERT_EQ(test::ReadBack(info, old), "");
    EXPECT_EQ(info.effect, SoundEffectCustom);
    ASSERT_EQ(info.customPoints.size(), 1u);
    // This is the last value in the stream, so it is right only if what precedes it was read with
    // the right sizes.
    EXPECT_EQ(info.customPoints[0].rightLevel, 200);
}

// The component part of an older layout: the current one up to the export
// state, five int16 and `strings` empty strings in place of the tag code,
// the first-frame flag and the three strings.
ByteVector OldComponentPart(int strings)
{
    zelComponent component;
    component.characterId = 3;
    ByteVector bytes = test::Streamed(component);
    // Cuts 15 bytes: 2 for the tag code, 1 for the flag and 4 for each string, which is empty and
    // so just a length. If the component's stream gains a field at its end, this sum has to
    // follow.
    bytes.erase(bytes.end() - (2 + 1 + 3 * 4), bytes.end());
    // Five int16 take 10 bytes, so one string makes 14 zeros and three make 22.
    bytes.insert(bytes.end(), 10 + size_t(strings) * 4, uint8_t(0));
    return bytes;
}

TEST(SoundStream, OlderLayoutsReadTheirFieldsAndComputeWhatTheyLack)
{
    const ByteVector wave = test::Wave16(test::Sine(1000, 22050, 0.05), 1, 22050);
    // 0.05 * 22050 cut to 1102, the count worked out from the WAVE data when the stream has none
    // or says 0.
    const uint32_t samples = uint32_t(0.05 * 22050);
    // The rows for 1.61 and 2.1 say 77 samples although the wave holds 1102, which shows that a
    // written count wins over a computed one. Their two-byte waveform blob is likewise taken as it
    // is and gives no preview samples, while the two older rows get a preview made for them.
    const struct {
        const char* name;
        int major, minor;
        ByteVector stream;
        uint32_t sampleCount;
        uint8_t setting;
        uint16_t bitRate, outputBitRate;
        bool preview;
        std::string fileName;
    } cases[] = {
        {"1.0", 1, 0, test::StreamBytes().Raw(OldComponentPart(1)).Blob(wave).U8(2).U32(0).U32(0).bytes(), samples,
         2, 0, 32, true, ""},
        {"1.60, no sample count", 1, 60,
         test::StreamBytes().Raw(OldComponentPart(2)).Blob(wave).U8(2).U32(0).U32(0).U32(0).U8(0).U8(0).U8(0).bytes(),
         samples, 2, 0, 32, true, ""},
        {"1.61", 1, 61,
         test::StreamBytes().Raw(OldComponentPart(2)).Blob(wave).U8(2).U32(0).U32(0).U32(77).U8(1).U8(0).U8(2)
             .U8(6).U8(0).U8(1).Blob({1, 2}).bytes(),
         77, 6, 0, 32, false, ""},
        {"2.1", 2, 1,
         test::StreamBytes().Raw(OldComponentPart(3)).Blob(wave).U8(2).U32(0).U32(0).U32(77).U8(1).U8(0).U8(2)
             .U16(40).U8(6).U8(0).U8(1).Blob({1, 2}).Narrow("a.wav").U8(1).bytes(),
         77, 6, 40, 32, false, "a.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRun run;
        zelDataKeeper::Instance().SetVersion(c.major, c.minor);
        zelSound read;
        ASSERT_EQ(test::ReadBack(read, c.stream), "");
        EXPECT_EQ(read.characterId, 3);
        EXPECT_EQ(read.Data(), wave);
        EXPECT_EQ(read.format, SoundDataWave);
        EXPECT_EQ(read.sampleCount, c.sampleCount);
        // 1.61 and 2.1 have this code in the stream; for 1.0 and 1.60, which give no usable one,
        // it has to come from the wave.
        EXPECT_EQ(read.rateCode, 2);
        EXPECT_EQ(read.settingByte, c.setting);
        EXPECT_EQ(read.bitRate, c.bitRate);
        EXPECT_EQ(read.outputBitRate, c.outputBitRate);
        EXPECT_EQ(read.PreviewSamples().empty(), !c.preview);
        EXPECT_EQ(read.fileName, c.fileName);
    }
}

TEST(SoundStream, DamagedStreamsFailWithAReason)
{
    ModelRun run;
    zelSound& sound = *AddSound(4);
    const ByteVector bytes = test::Streamed(sound);
    // One cut near the start, one in the middle and one that lacks just the final byte, so that a
    // missing end of the last field is noticed too.
    for (size_t cut : {size_t(10), bytes.size() / 2, bytes.size() - 1}) {
        zelSound read;
        EXPECT_NE(test::ReadBack(read, ByteVector(bytes.begin(), bytes.begin() + ptrdiff_t(cut))), "") << cut;
    }
    // 200 envelope points announced, none there.
    const ByteVector info = test::StreamBytes().U8(0).U32(0).U32(0).U16(0).U8(255).U8(200).bytes();
    zelSoundInfo read;
    // At 8 bytes a point, 200 points need 1600 bytes and none are left. The reason has to name
    // what was being read.
    EXPECT_NE(test::ReadBack(read, info).find("sound envelope points"), std::string::npos);
}

TEST(SoundStream, ALibraryStreamHoldsSounds)
{
    ModelRun run;
    AddSound(5);
    const ByteVector bytes = test::Streamed(zelDataKeeper::Instance().Library());
    ModelRun other;
    // The library is asked for again after the second run is set up. The count of 1 below shows
    // that the sound came from the bytes and did not join one already there.
    zelLibrary& library = zelDataKeeper::Instance().Library();
    ASSERT_EQ(test::ReadBack(library, bytes), "");
    ASSERT_EQ(library.Components().size(), 1u);
    // The cast gives null if the stream brought back a plain component instead of a sound.
    auto* sound = dynamic_cast<zelSound*>(library.FindComponent(5));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->format, SoundDataWave);
}

} // namespace

} // namespace kvx
