// Sounds replaced by sound files: the DefineSound each becomes and what it
// plays back.
#include "modify/engine/apply_replacements.h"
#include "modify/engine/sound_payload.h"

#include "model/object/data_keeper.h"
#include "model/sound/sound.h"
#include "replace_fixtures.h"
#include "support/fixtures.h"
#include "swf/codec/png_encoder.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/record_reader.h"
#include "swf/records/sound_records.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::Body;

constexpr uint16_t kSoundId = 4;

kvx::DefineSoundRecord ReadSound(std::span<const uint8_t> body)
{
    kvx::RecordReader in(body);
    return kvx::ReadDefineSound(in);
}

TEST(SoundReplacement, TheOutputFormatFollowsTheSettingsAndTheSampleCountTheRate)
{
    // One second gives as many samples as the output rate has hertz, with a stereo pair counted
    // once: kept stereo at 22050 Hz gives 22050, not 44100. Rate codes double from 5512.5 Hz, so 1
    // is 11025 and 2 is 22050.
    const struct {
        const char* name;
        uint32_t rate;
        int channels;
        bool keepSource;
        uint8_t rateCode;
        bool stereo;
        uint32_t samples;  // of the 1 s sound
    } cases[] = {
        {"halved by the default 11025 Hz", 22050, 1, false, 1, false, 11025},
        {"kept at 11025 Hz", 11025, 1, false, 1, false, 11025},
        {"stereo made mono by default", 22050, 2, false, 1, false, 11025},
        {"its own format when kept", 22050, 2, true, 2, true, 22050},
    };
    test::ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRun run;
        test::WriteBytes(dir / "in.wav", test::WaveFile(c.rate, c.channels, 1.0));
        zelSound sound;
        ASSERT_TRUE(sound.LoadFromFile((dir / "in.wav").string()));
        // Must be set before EncodeSound, whose output format depends on it.
        sound.keepSource = c.keepSource;
        ReplacePayload payload;
        ASSERT_TRUE(EncodeSound(sound, payload, nullptr));
        EXPECT_EQ(payload.tagCode, 14);

        const kvx::DefineSoundRecord record = ReadSound(payload.body);
        // Format 2 is MP3, expected here although the source is PCM.
        EXPECT_EQ(record.format.format, 2);
        EXPECT_EQ(record.format.rate, c.rateCode);
        EXPECT_TRUE(record.format.is16Bit);
        EXPECT_EQ(record.format.stereo, c.stereo);
        EXPECT_EQ(record.sampleCount, c.samples);
        ASSERT_GE(record.data.size(), 4u);
        // SWF puts a signed 16-bit seek count, low byte first, ahead of the MP3 frames: 0x0450 is
        // 1104 samples.
        EXPECT_EQ(record.data[0], 0x50);
        EXPECT_EQ(record.data[1], 0x04);
        EXPECT_EQ(record.data[2], 0xFF) << "an MP3 frame follows";
        // A frame starts with 11 set bits: all of the first byte and the top three of the second,
        // whose other bits vary with the kind of MP3.
        EXPECT_EQ(record.data[3] & 0xE0, 0xE0);
    }
}

class SoundInMovie : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sound to be replaced lasts 16 samples, about 1.5 ms, so a movie that kept it would
        // fail the duration check.
        test::WriteMovie(dir_ / "in.swf", 8,
                         {{20, test::LosslessBody(3)}, {14, test::PcmSoundBody(kSoundId)}, {1, {}}});
        movie_ = test::OpenMovie(dir_ / "in.swf");
    }

    // Writes the file before pointing a record at it. An id the movie lacks gives a record with a
    // null target.
    CReplaceRecord Record(int32_t kind, uint16_t id, const Body& file, const std::string& name)
    {
        test::WriteBytes(dir_ / name, file);
        return test::FileRecord(test::FindDefinition(*movie_, id), kind, dir_ / name);
    }

    fs::path out() const { return dir_ / "out.swf"; }

    test::ScratchDir dir_;
    std::unique_ptr<CMySWFParse> movie_;
};

TEST_F(SoundInMovie, AReplacedSoundPlaysAsLongAsItsFile)
{
    ModelRun run;
    const Body wav = test::WaveFile(22050, 1, 1.0);
    test::WriteBytes(dir_ / "tone.wav", wav);
    zelSound tone;
    ASSERT_TRUE(tone.LoadFromFile((dir_ / "tone.wav").string()));
    const Body mp3 = tone.EncodeToMp3(22050, 64, false);
    for (const auto& [name, file] : {std::pair{"tone.wav", wav}, std::pair{"tone.mp3", mp3}}) {
        SCOPED_TRACE(name);
        // The file's own length is the yardstick rather than 1 s, because an MP3 holds whole
        // frames.
        zelSound source;
        test::WriteBytes(dir_ / name, file);
        ASSERT_TRUE(source.LoadFromFile((dir_ / name).string()));
        ApplyReport report;
        // Both rounds apply to the same opened movie, so an apply must leave it usable for the
        // next.
        ASSERT_EQ(ApplyReplacements(*movie_, {Record(ReplaceKindSound, kSoundId, file, name)}, out().string(),
                                    &report),
                  ApplyOk)
            << report.error;
        const auto written = test::OpenMovie(out());
        const CSWFTag* sound = test::FindDefinition(*written, kSoundId);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->tagCode, 14);
        Body played;
        ASSERT_TRUE(written->DecodeSoundTag(played, *sound));
        zelSound decoded;
        ASSERT_TRUE(decoded.SetSoundData(played));
        // An MP3 frame at this rate holds 576 samples, about 0.052 s at 11025 Hz.
        EXPECT_NEAR(decoded.duration, source.duration, 576.0 / 11025) << "within one frame";
    }
}

TEST_F(SoundInMovie, AnUnusableSoundFailsTheWholeApplyAfterAnImageThatWorked)
{
    Body png;
    ASSERT_TRUE(EncodeRgbaAsPng(png, Body{1, 2, 3, 255}, 1, 1));
    // An older output is put in place so that an untouched file can be told from one truncated or
    // replaced.
    test::WriteBytes(out(), {'o', 'l', 'd'});
    const std::list<CReplaceRecord> records = {
        Record(ReplaceKindImage, 3, png, "new.png"),
        Record(ReplaceKindSound, kSoundId, {'n', 'o', 'i', 's', 'e'}, "noise.wav"),
    };
    ApplyReport report;
    EXPECT_EQ(ApplyReplacements(*movie_, records, out().string(), &report), ApplySoundUnusable);
    EXPECT_NE(report.error.find("noise.wav"), std::string::npos) << report.error;
    // The old text survives only if the output is left alone until every record has worked.
    EXPECT_EQ(test::ReadText(out()), "old");
}

} // namespace

} // namespace kvx
