/*
 * Checks how the sounds of an opened movie are turned into MP3 files and handed to the sound
 * player. A test opens a movie, takes the children of the Sound category and asks the shared dump
 * buffer for a file: stored MP3 data keeps its frames, while other sounds go through a WAV file
 * that is then encoded. The written files are decoded with mpg123 and compared with the sound's
 * known length or with what ffmpeg makes of the same movie. The buffer remembers paths and formats
 * between calls, so it is closed after each test.
 */
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "browser/core/sound_dump_buffer.h"
#include "support/movie_kit/movie_kit.h"
#include "support/recording_views.h"
#include "support/run_command.h"
#include "tree_fixtures.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <cstring>
#include <filesystem>

namespace kvx {

namespace {


// The buffer and the parser outlive the fixture, so both are emptied in the destructor, before the
// scratch directory goes. Unlike the views' records, they would otherwise carry over into the next
// test.
struct SoundDumpTest : ::testing::Test {
    SoundDumpTest() { tree.SetSelectionViews(&views); }
    ~SoundDumpTest() override
    {
        tree.SetSelectionViews(nullptr);
        GetSoundDumpBuffer().Close();
        DeleteSwfParser();
    }
    void Open(const std::string& path) { tree.OpenFile(path, false); }
    std::vector<TreeItemId> Sounds() const { return tree.GetChildren(tree.GetCategoryItem(TreeCategory::Sound)); }

    test::ScratchDir scratch;
    test::RecordingHost host;
    test::RecordingViews views;
    CResourceTree tree{host};
};

// The length check comes first because the subtraction after it is unsigned and would wrap for a
// text shorter than the suffix.
bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Channels and samples (interleaved) an independent decoder makes of the file.
std::pair<int, std::vector<int16_t>> DecodeMp3(const std::string& path)
{
    std::pair<int, std::vector<int16_t>> out;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    long rate = 0;
    int encoding = 0;
    // If the file cannot be opened or has no readable format, the result stays at 0 channels and
    // no samples.
    if (mpg123_open(handle, path.c_str()) == MPG123_OK && mpg123_getformat(handle, &rate, &out.first, &encoding) == MPG123_OK) {
        std::vector<unsigned char> block(65536);
        size_t got = 0;
        // A format notice is not the end of the stream, so the loop goes on after it as after a
        // normal read.
        for (int result = MPG123_OK; result == MPG123_OK || result == MPG123_NEW_FORMAT;) {
            result = mpg123_read(handle, block.data(), block.size(), &got);
            const auto* samples = reinterpret_cast<const int16_t*>(block.data());
            // The count is in bytes and the samples are 16-bit, so a full block of 65,536 bytes
            // gives 32,768 samples. They are added before the result is tested, since the last
            // call can deliver data together with its end status.
            out.second.insert(out.second.end(), samples, samples + got / 2);
        }
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return out;
}

TEST_F(SoundDumpTest, SelectingASound_PlaysItInTheSoundPlayer)
{
    Open(test::WriteMovie(scratch, "sounds.swf", test::kit::EventSounds()));
    ASSERT_EQ(Sounds().size(), 2u);
    views.played.clear();  // the movie itself, played when it opened
    tree.SelectItem(Sounds()[1]);
    EXPECT_EQ(views.previewedSounds, (std::vector<TreeItemId>{Sounds()[1]}));
    EXPECT_TRUE(views.played.empty());
}

TEST_F(SoundDumpTest, KitSounds_PcmIsEncodedOnce_Mp3KeepsItsFrames)
{
    Open(test::WriteMovie(scratch, "sounds.swf", test::kit::EventSounds()));
    const std::vector<TreeItemId> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 2u);
    kvx::CSoundDumpBuffer& buffer = GetSoundDumpBuffer();

    // The second sound is "uncompressed little-endian", 11,025 Hz mono.
    std::string pcmPath;
    // The return value tells whether the sound was encoded: true here for PCM, false further down
    // for the stored MP3. The double ending ".wav.mp3" shows the same, as the MP3 is named after
    // the WAV it was made from.
    EXPECT_TRUE(buffer.Dump(tree, sounds[1], pcmPath));
    EXPECT_TRUE(EndsWith(pcmPath, ".wav.mp3")) << pcmPath;
    kvx::WavFormatInfo wave;
    ASSERT_TRUE(buffer.FindSoundInfo(pcmPath, wave));
    EXPECT_EQ(wave.sampleRate, 11025u);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.bitsPerSample, 16);
    const auto [channels, samples] = DecodeMp3(pcmPath);
    EXPECT_EQ(channels, 1);
    // Without the encoder's information frame (its frames at this rate are
    // too small for it) a decoder keeps the encoder's delay and padding.
    EXPECT_GE(samples.size(), 1000u);
    // The sound is mono, so samples equal sample frames. The allowance of 3,456 covers six MP3
    // frames of 576 samples, the frame size at 11,025 Hz.
    EXPECT_LT(samples.size(), 1000u + 3 * 1152);
    // A second Dump hands out the same file without writing it again.
    std::filesystem::remove(pcmPath);
    std::string again;
    EXPECT_TRUE(buffer.Dump(tree, sounds[1], again));
    EXPECT_EQ(again, pcmPath);
    EXPECT_FALSE(std::filesystem::exists(pcmPath));

    std::string mp3Path;
    EXPECT_FALSE(buffer.Dump(tree, sounds[0], mp3Path));
    // Every ".wav.mp3" path also ends in ".mp3", so the longer ending has to be ruled out
    // separately.
    EXPECT_TRUE(EndsWith(mp3Path, ".mp3") && !EndsWith(mp3Path, ".wav.mp3")) << mp3Path;
    kvx::Mp3FrameInfo stream;
    ASSERT_TRUE(buffer.FindStreamInfo(mp3Path, stream));
    EXPECT_EQ(stream.sampleRate, 22050);
    EXPECT_EQ(stream.channels, 1);
    EXPECT_FALSE(buffer.FindSoundInfo(mp3Path, wave));

    // A category carries no sound record.
    std::string none = "x";
    EXPECT_FALSE(buffer.Dump(tree, tree.GetCategoryItem(TreeCategory::Sound), none));
    EXPECT_TRUE(none.empty());

    buffer.Close();
    EXPECT_FALSE(buffer.FindSoundInfo(pcmPath, wave));
    EXPECT_FALSE(buffer.FindStreamInfo(mp3Path, stream));
    EXPECT_FALSE(buffer.GetDumpedFile(sounds[1], none));
}

// The fixture's MP3 stream sound, dumped, decodes to what ffmpeg decodes
// from the movie itself; another's ADPCM sound encodes from its whole WAV.
TEST_F(SoundDumpTest, FixtureSounds_DecodeAsAnIndependentDecoderDoes)
{
    const std::filesystem::path saturn = test::FixturesDir() / "swf" / "flashmovie__saturn5.swf";
    Open(saturn.string());
    ASSERT_FALSE(Sounds().empty());
    std::string path;
    EXPECT_FALSE(GetSoundDumpBuffer().Dump(tree, Sounds().front(), path));
    ASSERT_TRUE(EndsWith(path, ".mp3")) << path;
    const auto ours = DecodeMp3(path).second;
    // ffmpeg drops the video and writes bare little-endian 16-bit samples to standard output, the
    // same layout DecodeMp3 returns, so the two can be compared index by index.
    const test::CommandResult ffmpeg = test::RunCommand(
        "/usr/bin/ffmpeg", {"-v", "error", "-i", saturn.string(), "-vn", "-f", "s16le", "-acodec", "pcm_s16le", "-"});
    ASSERT_EQ(ffmpeg.exitCode, 0) << ffmpeg.err;
    std::vector<int16_t> theirs(ffmpeg.out.size() / 2);
    std::memcpy(theirs.data(), ffmpeg.out.data(), theirs.size() * 2);
    ASSERT_FALSE(ours.empty());
    // Two MP3 decoders round alike to within a step; the movie's last frames
    // may be cut differently.
    const size_t common = std::min(ours.size(), theirs.size());
    // At least nine tenths must overlap: with 100,000 samples from ffmpeg, more than 90,000 are
    // compared. An empty result from ffmpeg fails here too, since 0 is not greater than 0.
    EXPECT_GT(common, theirs.size() * 9 / 10);
    size_t differing = 0;
    // A difference of 2 is accepted and one of 3 is counted.
    for (size_t i = 0; i < common; ++i) differing += std::abs(int(ours[i]) - int(theirs[i])) > 2;
    EXPECT_EQ(differing, 0u);

    Open((test::FixturesDir() / "swf" / "webuploader__Uploader.swf").string());
    ASSERT_FALSE(Sounds().empty());
    for (TreeItemId item : Sounds()) {
        std::string encoded;
        ASSERT_TRUE(GetSoundDumpBuffer().Dump(tree, item, encoded)) << encoded;
        kvx::WavFormatInfo wave;
        ASSERT_TRUE(GetSoundDumpBuffer().FindSoundInfo(encoded, wave));
        const auto [channels, samples] = DecodeMp3(encoded);
        EXPECT_EQ(channels, wave.channels);
        // Cutting the four characters of ".mp3" gives the path of the WAV, which must still be on
        // disk. Less its 44-byte header, the size is divided by the bytes per sample frame: 4,044
        // bytes of 16-bit stereo make 1,000 frames. Decoded samples are likewise divided by the
        // channel count before comparing.
        const uint64_t wavFrames = (std::filesystem::file_size(encoded.substr(0, encoded.size() - 4)) - 44) / wave.blockAlign;
        EXPECT_GE(samples.size() / size_t(channels), wavFrames);
        EXPECT_LT(samples.size() / size_t(channels), wavFrames + 3 * 1152);
    }
}

} // namespace

} // namespace kvx
