// Video frames decoded for the renderer: each codec's frames depend on the
// ones before them, so whatever order the frames are asked for in (the
// player steps on, jumps back, repeats a frame), the picture is the frame's.
#include "model/video/video_frames.h"

#include "model/image/image.h"
#include "model/video/video.h"
#include "support/flv_video.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvx {

namespace {

std::unique_ptr<zelVideo> MovingBar(int32_t codec, const std::vector<test::ByteVector>& frames)
{
    auto video = std::make_unique<zelVideo>();
    video->codecId = codec;
    video->width = test::kMovingBarWidth;
    video->height = test::kMovingBarHeight;
    video->frameCount = uint16_t(frames.size());
    video->frames = frames;
    return video;
}

// Which of the bar's two colours the pixel is nearest: lossy codecs blur them a little.
char ColourAt(zelImage& picture, int x, int y)
{
    const zelBitmap32* bitmap = picture.CreateBitmap(true);
    if (!bitmap || x >= bitmap->width || y >= bitmap->height) return '?';
    const uint32_t pixel = bitmap->pixels[size_t(y) * size_t(bitmap->width) + size_t(x)];
    const int red = int(pixel >> 16 & 0xFF), blue = int(pixel & 0xFF);
    return red > 160 && blue < 96 ? 'r' : blue > 160 && red < 96 ? 'b' : '?';
}

TEST(VideoFrames, EveryOrderOfFramesGivesEachFramesPicture)
{
    const struct {
        const char* encoder;
        int32_t codec;
    } codecs[] = {{"flv1", 2}, {"flashsv", 3}};
    for (const auto& c : codecs) {
        SCOPED_TRACE(c.encoder);
        const auto frames = test::MovingBarFrames(c.encoder);
        if (frames.empty()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup)";
        ASSERT_EQ(frames.size(), size_t(test::kMovingBarFrames));
        EXPECT_TRUE(kvx::IsVideoKeyFrame(c.codec, frames[0]));
        EXPECT_FALSE(kvx::IsVideoKeyFrame(c.codec, frames[5]));
        const auto video = MovingBar(c.codec, frames);
        kvx::VideoFrames decoded;
        // On, back to the key frame's side, on again, the same frame, and past the end.
        for (const int frame : {8, 2, 3, 9, 9, 0, 40}) {
            SCOPED_TRACE(frame);
            zelImage* picture = decoded.Frame(*video, frame);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->width, test::kMovingBarWidth);
            const int shown = std::min(frame, test::kMovingBarFrames - 1);
            const int left = test::MovingBarLeft(shown);
            std::string row;
            for (int x = 2; x < 64; x += 4) row += ColourAt(*picture, x, 24);
            std::string expected;
            for (int x = 2; x < 64; x += 4) expected += x >= left && x < left + 16 ? 'r' : 'b';
            EXPECT_EQ(row, expected);
        }
    }
}

TEST(VideoFrames, DataThatDoesNotDecodeGivesNoPicture)
{
    const std::vector<test::ByteVector> garbage(3, test::ByteVector(40, 0xA5));
    const struct {
        const char* what;
        std::unique_ptr<zelVideo> video;
    } cases[] = {
        {"H.263 noise", MovingBar(2, garbage)},
        {"VP6 noise", MovingBar(4, garbage)},
        {"a codec not decoded", MovingBar(7, garbage)},
        {"no frames", MovingBar(2, {})},
        {"empty frames", MovingBar(3, std::vector<test::ByteVector>(2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvx::VideoFrames decoded;
        for (const int frame : {0, 2, 1}) EXPECT_EQ(decoded.Frame(*c.video, frame), nullptr);
    }
}

} // namespace

} // namespace kvx
