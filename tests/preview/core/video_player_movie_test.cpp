// The video player's calls, as the program makes them in invoke XML, over a
// recording playback; its facts from files that ffmpeg makes.
#include "preview/core/external_interface_xml.h"
#include "preview/core/video_player_movie.h"

#include "support/fixtures.h"
#include "support/flv_video.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace kvx;
namespace xf = kvx::XML_FUNC;

// Drives the video player through the XML requests its host sends and checks both the replies and
// what reaches the playback. A request built by Call goes into CallFunction; the reply is parsed
// back into a number or an array, while the playback appends each command to a log that the tests
// compare as text. Calls in the other direction, from the movie to its host, arrive at the
// function given to SetFlashCall. The last test needs no player: it checks the arithmetic that
// places a video in a view.
struct RecordingPlayback : VideoPlayback {
    bool Load(const std::string& path) override
    {
        log += "load " + path + ";";
        return loads;
    }
    void Close() override { log += "close;"; }
    void Play() override { log += "play;"; }
    void Pause() override { log += "pause;"; }
    // Fractions are cut off in the log, so a seek to 1.9 would read "seek 1;".
    void Seek(double seconds) override { log += "seek " + std::to_string(int(seconds)) + ";"; }
    // Half a second past a whole one, so that the getTime check, which expects 1, tells cutting
    // off from rounding up.
    double Tell() const override { return 1.5; }
    double Length() const override { return length; }
    void SetFit(bool fit) override { log += fit ? "fit;" : "actual;"; }

    std::string log;
    // Set to false to make the playback refuse the next file.
    bool loads = true;
    double length = 2;
};

// A call as the program writes it: each argument a value object.
std::string Call(const char* name, const std::vector<const xf::CXmlObject*>& arguments = {})
{
    xf::CXmlFuncDesc call;
    call.SetName(name);
    for (const xf::CXmlObject* argument : arguments) call.AddArgument(*argument);
    return call.ToXml();
}

// The text object lives until Call has turned it into XML, so passing its address is enough.
std::string LoadCall(const std::string& path)
{
    xf::CXmlString text;
    text.SetValue(path);
    return Call("loadFlv", {&text});
}

// The folder is a member, declared before the paths, so it exists when the constructor body builds
// them and lasts as long as the tests use the files. The flag stays false when either video could
// not be made; the second is not tried after the first fails.
struct VideoFiles {
    VideoFiles()
    {
        flv = (dir / "clip.flv").string();
        mp4 = (dir / "clip.mp4").string();
        made = test::WriteTestVideo(flv, {"-c:v", "flv1", "-c:a", "libmp3lame", "-ar", "22050", "-ac", "2"}) &&
               test::WriteTestVideo(mp4, {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "64k"});
    }
    test::ScratchDir dir;
    std::string flv, mp4;
    bool made = false;
};

TEST(VideoPlayerMovie, AnswersTheProgramsCallsAndStartsOnce)
{
    VideoFiles files;
    ASSERT_TRUE(files.made) << "ffmpeg makes the test videos";
    RecordingPlayback playback;
    VideoPlayerMovie movie(playback);
    std::vector<std::string> calls;
    // Collects the requests the movie sends out, for the "videoStart" checks further down.
    movie.SetFlashCall([&calls](const std::string& request) { calls.push_back(request); });

    // Nothing loaded: no values, and the playback is not touched.
    for (const char* name : {"getTime", "getSize", "getVideocodecid", "play", "setTime"})
        EXPECT_EQ(movie.CallFunction(Call(name)), "<undefined/>") << name;
    EXPECT_EQ(playback.log, "");

    movie.CallFunction(LoadCall(files.flv));
    // No "close;" comes first, as nothing was loaded before. A new video starts at its own size,
    // not fitted.
    EXPECT_EQ(playback.log, "load " + files.flv + ";actual;");
    const auto size = [&movie] {
        xf::CXmlArray items;
        items.ParseReply(movie.CallFunction(Call("getSize")));
        std::string width, height;
        // A reply without both items gives an empty string, so the comparison fails instead of
        // reading a missing value.
        return items.GetItemText(0, width) && items.GetItemText(1, height) ? width + "x" + height : std::string();
    };
    EXPECT_EQ(size(), "160x120");
    const struct {
        const char* name;
        int32_t value;
    } numbers[] = {
        {"getVideocodecid", 2},  // Sorenson H.263
        {"getAudiocodecid", 2},  // MP3
        {"getAudiochannels", 2},
        {"getAudiosamplerate", 22050},
        {"getTime", 1},
        {"getTotalTime", 2},
    };
    for (const auto& n : numbers) EXPECT_EQ(xf::CXmlNumber::ParseReply(movie.CallFunction(Call(n.name))), n.value) << n.name;

    // Seeks within the video, from the numbers the program writes.
    playback.log.clear();
    xf::CXmlNumber time;
    // The seeks are held within the video: 1 passes unchanged, 30 becomes the length 2, and -4
    // becomes 0.
    for (int32_t seconds : {1, 30, -4}) {
        time.SetValue(seconds);
        movie.CallFunction(Call("setTime", {&time}));
    }
    const xf::CXmlBoolean fit(true), actual(false);
    movie.CallFunction(Call("autoFit", {&fit}));
    movie.CallFunction(Call("play"));
    movie.CallFunction(Call("pause"));
    movie.CallFunction(Call("autoFit", {&actual}));
    EXPECT_EQ(playback.log, "seek 1;seek 2;seek 0;fit;play;pause;actual;");

    // The playback may report a start more than once for the same video; only the first report
    // after a load is passed on.
    movie.OnStarted();
    movie.OnStarted();
    ASSERT_EQ(calls.size(), 1u);
    xf::CXmlFuncDesc started;
    // Reads the recorded request back, so the check is on the function name and not on the exact
    // XML.
    started.SetRequest(calls[0]);
    EXPECT_EQ(started.GetName(), "videoStart");

    // A second video closes the first; it calls "videoStart" again.
    playback.log.clear();
    movie.CallFunction(LoadCall(files.mp4));
    EXPECT_EQ(playback.log, "close;load " + files.mp4 + ";actual;");
    EXPECT_EQ(xf::CXmlNumber::ParseReply(movie.CallFunction(Call("getVideocodecid"))), 7);  // AVC
    EXPECT_EQ(xf::CXmlNumber::ParseReply(movie.CallFunction(Call("getAudiocodecid"))), 10);  // AAC
    // The rate the stream has, near the 64 kbps asked of the encoder.
    EXPECT_NEAR(xf::CXmlNumber::ParseReply(movie.CallFunction(Call("getAudiodatarate"))), 64, 16);
    movie.OnStarted();
    EXPECT_EQ(calls.size(), 2u);

    movie.CallFunction(Call("closeVideo"));
    EXPECT_FALSE(movie.IsLoaded());
    // After the close the answers are the same as before the first load.
    EXPECT_EQ(movie.CallFunction(Call("getSize")), "<undefined/>");
}

TEST(VideoPlayerMovie, FilesWithoutPictureOrSoundOrThatAreNoVideo)
{
    test::ScratchDir dir;
    const std::string silent = (dir / "silent.flv").string();
    const std::string sound = (dir / "sound.flv").string();
    // "-an" leaves out the sound here and "-vn" the picture below, so each file lacks one half of
    // the facts.
    ASSERT_TRUE(test::WriteTestVideo(silent, {"-an", "-c:v", "flashsv"}));
    ASSERT_TRUE(test::WriteTestVideo(sound, {"-vn", "-c:a", "nellymoser", "-ar", "8000", "-ac", "1"}));
    test::WriteFile(dir / "junk.flv", test::ByteVector{'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 1, 2, 3});
    RecordingPlayback playback;
    VideoPlayerMovie movie(playback);

    movie.CallFunction(LoadCall(silent));
    EXPECT_EQ(xf::CXmlNumber::ParseReply(movie.CallFunction(Call("getVideocodecid"))), 3);  // screen video
    // A missing stream is answered as undefined, not as 0, which would be a codec number or a
    // count.
    EXPECT_EQ(movie.CallFunction(Call("getAudiocodecid")), "<undefined/>");
    EXPECT_EQ(movie.CallFunction(Call("getAudiochannels")), "<undefined/>");

    movie.CallFunction(LoadCall(sound));
    EXPECT_EQ(movie.CallFunction(Call("getVideocodecid")), "<undefined/>");
    EXPECT_EQ(movie.CallFunction(Call("getSize")), "<undefined/>");
    EXPECT_EQ(xf::CXmlNumber::ParseReply(movie.CallFunction(Call("getAudiocodecid"))), 5);  // Nellymoser 8 kHz mono

    // Damaged data still goes to the playback, which decides; a refused
    // file leaves nothing loaded.
    movie.CallFunction(LoadCall((dir / "junk.flv").string()));
    // The playback accepted the file, so it counts as loaded even though no picture size could be
    // read from it.
    EXPECT_TRUE(movie.IsLoaded());
    EXPECT_EQ(movie.CallFunction(Call("getSize")), "<undefined/>");
    // The refusal must also drop the video loaded just before, not leave it in place.
    playback.loads = false;
    movie.CallFunction(LoadCall((dir / "missing.flv").string()));
    EXPECT_FALSE(movie.IsLoaded());
    // Calls it does not know, and requests that are no XML, have no value.
    EXPECT_EQ(movie.CallFunction(Call("rewind")), "<undefined/>");
    EXPECT_EQ(movie.CallFunction("<invoke"), "<undefined/>");
}

TEST(PlaceVideo, FitsKeepingProportionsOrCentresTheOwnSize)
{
    // Rectangles are left, top, width and height. Fitting 160 x 120 into 400 x 200 scales by the
    // smaller ratio, 200 / 120: the width 266.7 is cut to 266 and the left edge is (400 - 266) / 2
    // = 67. At its own size in a 100 x 100 view the video overhangs evenly, (100 - 160) / 2 = -30.
    // A video without a width takes the whole view, and a negative view width counts as 0.
    const struct {
        int viewWidth, viewHeight, videoWidth, videoHeight;
        bool fit;
        VideoRect rect;
    } cases[] = {
        {400, 300, 160, 120, true, {0, 0, 400, 300}},
        {400, 200, 160, 120, true, {67, 0, 266, 200}},
        {200, 400, 160, 120, true, {0, 125, 200, 150}},
        {400, 300, 160, 120, false, {120, 90, 160, 120}},
        {100, 100, 160, 120, false, {-30, -10, 160, 120}},
        {400, 300, 0, 120, true, {0, 0, 400, 300}},
        {0, 0, 160, 120, true, {0, 0, 0, 0}},
        {-5, 10, 65535, 1, true, {0, 5, 0, 0}},
    };
    for (const auto& c : cases) {
        const VideoRect rect = PlaceVideo(c.viewWidth, c.viewHeight, c.videoWidth, c.videoHeight, c.fit);
        EXPECT_EQ(rect, c.rect) << c.viewWidth << "x" << c.viewHeight << " " << c.videoWidth << "x" << c.videoHeight;
    }
}

} // namespace

} // namespace kvx
