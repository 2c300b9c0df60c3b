/*
 * Checks how a sound's effect becomes volume points over the played length and how those points
 * then scale samples. Preset reads the points straight from BuildEnvelope, while the sample checks
 * first call PrepareEnvelope, which fills the working points that ApplyEnvelope goes by. The order
 * is therefore to set the effect and custom points, prepare, then apply. Levels are fractions of
 * 32768, and positions count samples at 44.1 kHz.
 */
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvx {

namespace {

struct Point {
    uint32_t position;
    uint16_t left, right;
    friend bool operator==(const Point&, const Point&) = default;
};

// BuildEnvelope reports by its return value how many points it filled, so just that many are read.
// Returning a vector lets one comparison cover number, order and values.
std::vector<Point> Preset(zelSoundInfo& info)
{
    zelSoundInfo::Envelope points;
    const size_t count = info.BuildEnvelope(points);
    std::vector<Point> out;
    for (size_t i = 0; i < count; ++i) out.push_back({points[i].position, points[i].leftLevel, points[i].rightLevel});
    return out;
}

zelSoundEnvelope Custom(uint32_t position, uint16_t left, uint16_t right)
{
    zelSoundEnvelope point;
    point.position = position;
    point.leftLevel = left;
    point.rightLevel = right;
    return point;
}

// A sound of 1000 samples at 44.1 kHz, played twice: T = 2000.
struct LoopedSound {
    // Has to stand before instance, which is built from its address; members are initialised in
    // the order they are declared.
    zelSound sound;
    zelSoundInstance instance{&sound};
    LoopedSound()
    {
        sound.rateCode = 3;
        sound.sampleCount = 1000;
        instance.loopCount = 2;
    }
};

TEST(SoundEnvelope, PresetsSpanTheWholeSoundWithItsLoops)
{
    LoopedSound looped;
    ASSERT_EQ(looped.instance.GetTotalSamples44k(), 2000u);
    // Full level, one more than int16_t can hold, so levels are unsigned. The fades take a quarter
    // of T: with T = 2000 the fade in ends at 500 and the fade out starts at 2000 - 500 = 1500.
    constexpr uint16_t F = 32768;
    const struct {
        uint8_t effect;
        std::vector<Point> points;
    } cases[] = {
        {SoundEffectNone, {}},
        {SoundEffectLeftChannel, {{0, F, 0}}},
        {SoundEffectRightChannel, {{0, 0, F}}},
        {SoundEffectFadeLeftToRight, {{0, F, 0}, {2000, 0, F}}},
        {SoundEffectFadeRightToLeft, {{0, 0, F}, {2000, F, 0}}},
        {SoundEffectFadeIn, {{0, 0, 0}, {500, F, F}}},
        {SoundEffectFadeOut, {{1500, F, F}, {2000, 0, 0}}},
        {7, {}},
    };
    for (const auto& c : cases) {
        looped.instance.info.effect = c.effect;
        EXPECT_EQ(Preset(looped.instance.info), c.points) << int(c.effect);
    }
    // Custom points come through as they are, with no scaling to T.
    looped.instance.info.effect = SoundEffectCustom;
    looped.instance.info.customPoints = {Custom(10, 1, 2), Custom(20, 3, 4)};
    EXPECT_EQ(Preset(looped.instance.info), (std::vector<Point>{{10, 1, 2}, {20, 3, 4}}));
}

TEST(SoundEnvelope, CustomPointsHoldBeforeTheFirstAndAfterTheLast)
{
    LoopedSound looped;
    zelSoundInfo& info = looped.instance.info;
    info.effect = SoundEffectCustom;
    info.customPoints = {Custom(100, 32768, 0), Custom(300, 16384, 32768)};
    info.PrepareEnvelope();
    EXPECT_EQ(info.WorkingPointCount(), 2u);
    // Between two points the level is interpolated: at 200, midway from 100 to 300, the left level
    // is (32768 + 16384) / 2 = 24576, and 1000 * 24576 / 32768 = 750. A plain right shift would
    // not do for negative samples, as it rounds -499.5 down to -500.
    const struct {
        int16_t sample;
        uint32_t position;
        int channel;
        int16_t expected;
    } cases[] = {
        {1000, 0, 0, 1000},       // before the first point: unchanged
        {1000, 99, 1, 1000},
        {1000, 100, 0, 1000},     // full
        {1000, 100, 1, 0},        // silent
        {1000, 200, 0, 750},      // half way: 24576
        {-1000, 200, 0, -750},
        {1000, 200, 1, 500},
        {999, 300, 0, 499},       // truncated toward zero
        {-999, 300, 0, -499},
        {1000, 1500, 0, 500},     // after the last point its levels hold
        {1000, 5000, 1, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(info.ApplyEnvelope(c.sample, c.position, c.channel), c.expected) << c.position << " " << c.channel;
}

TEST(SoundEnvelope, LevelsAboveFullClipInsteadOfWrapping)
{
    zelSoundInstance instance;
    instance.info.effect = SoundEffectCustom;
    instance.info.customPoints = {Custom(0, 65535, 65535)};
    instance.info.PrepareEnvelope();
    // 30000 * 65535 / 32768 is about 59999, which cut to 16 bits would wrap to -5537.
    EXPECT_EQ(instance.info.ApplyEnvelope(30000, 10, 0), 32767);
    EXPECT_EQ(instance.info.ApplyEnvelope(-30000, 10, 1), -32768);
}

TEST(SoundEnvelope, NoEffectLeavesSamplesAlone)
{
    zelSoundInstance instance;
    instance.info.PrepareEnvelope();
    // No working points means that samples pass through, not that they are silenced.
    EXPECT_EQ(instance.info.WorkingPointCount(), 0u);
    EXPECT_EQ(instance.info.ApplyEnvelope(-1234, 0, 0), -1234);
}

TEST(SoundEnvelope, CopiesKeepTheCustomPointsButNotTheWorkingEnvelope)
{
    LoopedSound looped;
    zelSoundInfo& info = looped.instance.info;
    info.flags = SoundInfoSyncStop | SoundInfoHasEnvelope;
    info.effect = SoundEffectCustom;
    info.customPoints = {Custom(0, 0, 0)};
    info.PrepareEnvelope();
    zelSoundInfo copy;
    info.CopyTo(copy);
    EXPECT_TRUE(copy.IsSyncStop());
    EXPECT_FALSE(copy.IsSyncNoMultiple());
    EXPECT_EQ(copy.customPoints.size(), 1u);
    // The working envelope stays behind, so the copy needs its own PrepareEnvelope before its
    // points can take effect.
    EXPECT_EQ(copy.WorkingPointCount(), 0u);
    const std::unique_ptr<zelSoundInstance> clone = looped.instance.Clone();
    // The clone's info has to point back at the clone and not at the original, while the sound
    // itself is shared. The total of 2000 shows that the loop count came along.
    EXPECT_EQ(clone->info.owner, clone.get());
    EXPECT_EQ(clone->sound, &looped.sound);
    EXPECT_EQ(clone->GetTotalSamples44k(), 2000u);
}

} // namespace

} // namespace kvx
