/*
 * Pins down the arithmetic of sample rates: one-byte codes to Hz and back, the format a sound gets
 * for PCM output, and sample counts brought to 44.1 kHz. Codes 0 to 3 stand for the four SWF
 * rates, and the larger codes tested are whole kHz.
 */
#include "model/sound/sound.h"
#include "model/sound/sound_rate.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(SoundRate, CodesAndRatesConvertBothWays)
{
    const struct {
        uint8_t code;
        uint32_t hz;
    } codes[] = {{0, 5512}, {1, 11025}, {2, 22050}, {3, 44100}, {8, 8000}, {48, 48000}, {255, 255000}};
    for (const auto& c : codes) {
        EXPECT_EQ(SoundRateToHz(c.code), c.hz) << int(c.code);
        EXPECT_EQ(HzToSoundRate(c.hz), c.code) << c.hz;
    }
    const struct {
        uint32_t hz;
        uint8_t code;
    } nearMisses[] = {{5513, 0}, {11024, 1}, {22048, 2}, {48000, 48}, {3000, 255}, {300000, 255}, {0, 255}};
    // Rates a few Hz off still find their code, as 22048 gives 2. The code 255 also comes back for
    // 0, 3000 and 300000, so it does not prove a rate of 255 kHz.
    for (const auto& c : nearMisses) EXPECT_EQ(HzToSoundRate(c.hz), c.code) << c.hz;
}

TEST(SoundRate, PcmFormatRaisesToTheNextSwfRateAndStandardBitRate)
{
    // 48 kHz comes down to 44100, and a bit rate of 0 becomes 16. The list of bit rates depends on
    // the resulting sample rate: at 22050 Hz, 20 goes up to 24, while 200, beyond the end of that
    // list, gives 16.
    const struct {
        const char* name;
        uint8_t format, rateCode, typeByte;
        uint16_t bitRate;
        zelPcmFormat expected;
    } cases[] = {
        {"48 kHz MP3", SoundDataMp3, 48, 1, 128, {44100, 128, 1}},
        {"8 kHz WAVE", SoundDataWave, 8, 0, 0, {11025, 16, 0}},
        {"5512 Hz WAVE", SoundDataWave, 0, 1, 0, {5512, 16, 1}},
        {"44.1 kHz MP3 between two rates", SoundDataMp3, 3, 0, 100, {44100, 112, 0}},
        {"22 kHz MP3 takes the MPEG-2 rates", SoundDataMp3, 2, 0, 20, {22050, 24, 0}},
        {"22 kHz MP3 above every MPEG-2 rate", SoundDataMp3, 2, 0, 200, {22050, 16, 0}},
        {"16 kHz MP3", SoundDataMp3, 16, 0, 64, {22050, 64, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zelSound sound;
        sound.format = c.format;
        sound.rateCode = c.rateCode;
        sound.typeByte = c.typeByte;
        sound.bitRate = c.bitRate;
        const zelPcmFormat pcm = sound.GetPcmFormat();
        EXPECT_EQ(pcm.rate, c.expected.rate);
        EXPECT_EQ(pcm.bitRate, c.expected.bitRate);
        EXPECT_EQ(pcm.stereo, c.expected.stereo);
    }
}

TEST(SoundRate, SampleCountAt44kScalesByTheRate)
{
    zelSound sound;
    sound.sampleCount = 1000;
    sound.rateCode = 1;
    EXPECT_EQ(sound.GetSampleCount44k(), 4000u);
    sound.rateCode = 0;  // 44100 / 5512 is a little above 8
    // 1000 * 44100 / 5512 is 8000.7, and at 48 kHz the result is 918.75; both fractions are
    // dropped, not rounded.
    EXPECT_EQ(sound.GetSampleCount44k(), 8000u);
    sound.rateCode = 48;
    EXPECT_EQ(sound.GetSampleCount44k(), 918u);
}

} // namespace

} // namespace kvx
