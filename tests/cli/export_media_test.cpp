// korvex-cli export-sounds and export-videos, with ffmpeg making movies and
// ffprobe reading what comes out (scripts/setup installs both).
#include "support/fixtures.h"
#include "support/media_records.h"
#include "support/output_lines.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::Lines;
using test::SwfFixtureBuilder;

constexpr const char* kFfmpeg = "/usr/bin/ffmpeg";
constexpr const char* kFfprobe = "/usr/bin/ffprobe";

// The first stream's values and the file's duration, as ffprobe reports them.
std::map<std::string, std::string> Probe(const std::filesystem::path& file, bool countFrames = false)
{
    std::vector<std::string> args = {"-v", "error", "-select_streams", "0"};
    if (countFrames) args.push_back("-count_frames");
    for (const char* a : {"-show_entries", "stream=codec_name,sample_rate,width,height,nb_read_frames:format=duration",
                          "-of", "default=noprint_wrappers=1", file.c_str()})
        args.emplace_back(a);
    const auto r = test::RunCommand(kFfprobe, args);
    EXPECT_EQ(r.exitCode, 0) << "ffprobe missing? run scripts/setup\n" << r.err;
    std::map<std::string, std::string> values;
    for (const std::string& line : Lines(r.out)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

double Seconds(const std::string& text)
{
    return text.empty() ? NAN : std::stod(text);
}

class KorvexCliExportMedia : public testing::Test {
protected:
    test::CommandResult Export(const char* command, const std::string& movie)
    {
        return test::RunCommand(KORVEX_CLI, {command, movie, out_.path().string()});
    }
    // The sounds, then the videos, in one korvex-cli process.
    std::vector<test::CommandResult> ExportSoundsAndVideos(const std::string& movie)
    {
        return test::RunBatch(KORVEX_CLI, {{"export-sounds", movie, out_.path().string()},
                                           {"export-videos", movie, out_.path().string()}});
    }
    std::filesystem::path Output(const std::string& name) const { return out_ / name; }

    test::ScratchDir in_;
    test::ScratchDir out_;
};

// Two seconds of test pattern and a 440 Hz tone, as ffmpeg writes a SWF
// movie: H.263 video and an MP3 stream sound.
TEST_F(KorvexCliExportMedia, FfmpegMovie_StreamSoundIsItsMp3_VideoIsItsFlv)
{
    const std::string movie = (in_ / "x.swf").string();
    const auto made = test::RunCommand(
        kFfmpeg, {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  "testsrc=size=160x120:rate=12:duration=2", "-f", "lavfi", "-i",
                  "sine=frequency=440:sample_rate=22050:duration=2", "-c:v", "flv1", "-c:a", "libmp3lame", "-ar",
                  "22050", movie});
    ASSERT_EQ(made.exitCode, 0) << "ffmpeg missing? run scripts/setup\n" << made.err;

    const auto runs = ExportSoundsAndVideos(movie);
    const auto& sounds = runs[0];
    ASSERT_EQ(sounds.exitCode, 0) << sounds.err;
    EXPECT_EQ(sounds.out, "streamsound 0\tMP3\tstreamsound 0.mp3\n");
    auto probe = Probe(Output("streamsound 0.mp3"));
    EXPECT_EQ(probe["codec_name"], "mp3");
    EXPECT_EQ(probe["sample_rate"], "22050");
    EXPECT_NEAR(Seconds(probe["duration"]), 2.0, 0.1);

    const auto& videos = runs[1];
    ASSERT_EQ(videos.exitCode, 0) << videos.err;
    EXPECT_EQ(videos.out, "streamvideo 0\tSorenson H.263\tstreamvideo 0.flv\n");
    probe = Probe(Output("streamvideo 0.flv"), true);
    EXPECT_EQ(probe["codec_name"], "flv1");
    EXPECT_EQ(probe["width"], "160");
    EXPECT_EQ(probe["height"], "120");
    EXPECT_EQ(probe["nb_read_frames"], "24");
    EXPECT_NEAR(Seconds(probe["duration"]), 2.0, 0.1);
}

// No VP6 encoder is at hand: a key-frame header of 3 x 2 blocks (48 x 32
// pixels) over noise is enough for ffmpeg's decoder to tell the size it
// shows after cropping what the FLV tag asks.
TEST_F(KorvexCliExportMedia, Vp6Stream_DecodesAtTheStreamsSize)
{
    ByteVector keyFrame = {0x3C, 0x36, 2, 3, 2, 3};
    for (int i = 0; i < 200; ++i) keyFrame.push_back(uint8_t(i * 73 + 11));
    SwfFixtureBuilder builder;
    builder.Tag(60, test::VideoStreamBody(1, 3, 40, 30, 0, 4));
    for (uint16_t frame = 0; frame < 3; ++frame) builder.Tag(61, test::VideoFrameBody(1, frame, keyFrame)).ShowFrame();
    const std::string movie = (in_ / "vp6.swf").string();
    test::WriteFile(movie, builder.End().Fws());

    const auto r = Export("export-videos", movie);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "streamvideo 1\tOn2 Truemotion VP6\tstreamvideo 1.flv\n");
    auto probe = Probe(Output("streamvideo 1.flv"));
    EXPECT_EQ(probe["codec_name"], "vp6f");
    EXPECT_EQ(probe["width"], "40");
    EXPECT_EQ(probe["height"], "30");
}

// Sounds without a decoder and streams without data are listed, not written.
TEST_F(KorvexCliExportMedia, ListsEverySound_WritesWhatDecodes)
{
    SwfFixtureBuilder builder;
    builder.Tag(14, test::DefineSoundBody(1, test::SoundFormatByte(6, 1, true, false), 100, ByteVector(50, 1)));
    builder.Tag(14, test::DefineSoundBody(2, test::SoundFormatByte(1, 1, true, false), 1, {0x80, 0, 0}));
    builder.Tag(18, test::StreamHeadBody(0, test::SoundFormatByte(2, 2, true, false), 0));
    builder.Tag(14, test::DefineSoundBody(3, test::SoundFormatByte(2, 2, true, false), 1, Bytes().U16(0).U8(0xFF)));
    const std::string movie = (in_ / "sounds.swf").string();
    test::WriteFile(movie, builder.ShowFrame().End().Fws());

    const auto runs = ExportSoundsAndVideos(movie);
    const auto& r = runs[0];
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "sound 1\tNellymoser\t-\n"
                     "sound 2\tADPCM\tsound 2.wav\n"
                     "streamsound 0\tMP3\t-\n"
                     "sound 3\tMP3\tsound 3.mp3\n");
    EXPECT_EQ(test::ReadBytes(Output("sound 2.wav")).size(), 46u);
    EXPECT_EQ(test::ReadBytes(Output("sound 3.mp3")), (ByteVector{0xFF}));
    EXPECT_FALSE(std::filesystem::exists(Output("sound 1.wav")));

    const auto& videos = runs[1];
    EXPECT_EQ(videos.exitCode, 0);
    EXPECT_EQ(videos.out, "");
}

// The MD5 of every picture ffmpeg decodes from the movie, in order.
std::vector<std::string> PictureHashes(const std::filesystem::path& movie)
{
    const auto r = test::RunCommand(kFfmpeg, {"-v", "error", "-i", movie.string(), "-f", "framemd5", "-"});
    EXPECT_EQ(r.exitCode, 0) << "ffmpeg missing? run scripts/setup\n" << r.err;
    std::vector<std::string> hashes;
    for (const std::string& line : Lines(r.out))
        if (!line.empty() && line[0] != '#') hashes.push_back(line.substr(line.rfind(' ') + 1));
    return hashes;
}

// Frame N of the movie shows video frame N - 1 of its stream (id 0), whose
// key frames are 0 and 12: a frame movie carries the pictures back to the
// key frame, so its last picture decodes as the frame showed it.
TEST_F(KorvexCliExportMedia, FrameShowingVideo_DecodesToTheSamePicture)
{
    const auto movie = test::RepoFixturesDir() / "video" / "testsrc-flv1.swf";
    const std::vector<std::string> shown = PictureHashes(movie);
    ASSERT_EQ(shown.size(), 24u);
    const struct {
        int frame;
        size_t pictures;
    } cases[] = {{1, 1}, {13, 1}, {17, 5}};
    const auto frameMovie = [&](int frame) { return in_ / ("frame " + std::to_string(frame) + ".swf"); };
    std::vector<std::vector<std::string>> commands;
    for (const auto& c : cases)
        commands.push_back({"export-frame", movie.string(), std::to_string(c.frame), frameMovie(c.frame)});
    const auto runs = test::RunBatch(KORVEX_CLI, commands);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        const auto out = frameMovie(c.frame);
        const auto& r = runs[i];
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> pictures = PictureHashes(out);
        ASSERT_EQ(pictures.size(), c.pictures);
        EXPECT_EQ(pictures.back(), shown[size_t(c.frame - 1)]);
    }
}

TEST_F(KorvexCliExportMedia, WrongUsageAndUnwritableFolders)
{
    const auto movie = test::RepoFixturesDir() / "video" / "testsrc-flv1.swf";
    const auto runs = test::RunBatch(KORVEX_CLI, {{"export-sounds", "x.swf"},
                                                  {"export-videos"},
                                                  {"export-sounds", (in_ / "none.swf").string(), out_.path().string()},
                                                  {"export-videos", movie.string(), "/proc/korvex"}});
    EXPECT_EQ(runs[0].exitCode, 2);
    EXPECT_EQ(runs[1].exitCode, 2);
    const auto& missing = runs[2];
    EXPECT_EQ(missing.exitCode, 1);

    const auto& r = runs[3];
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("/proc/korvex"), std::string::npos) << r.err;
}

} // namespace

} // namespace kvx
