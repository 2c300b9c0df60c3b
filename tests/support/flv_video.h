// Video frames encoded by ffmpeg for tests that decode or draw them: a red
// bar 16 pixels wide moving 4 pixels a frame to the right over blue, on a
// 160 x 48 picture, ten frames at 10 per second, one key frame where the
// codec allows it.
#pragma once

#include "swf_fixture_builder.h"

#include <string>
#include <vector>

namespace kvx {

namespace test {

inline constexpr int kMovingBarWidth = 160, kMovingBarHeight = 48, kMovingBarFrames = 10;
// Where the bar's left edge lies on frame `frame` (from 0): ffmpeg's
// overlay counts the frames from 1.
inline int MovingBarLeft(int frame) { return (frame + 1) * 4; }

// Each frame's packet as a VideoFrame record carries it, in the ffmpeg
// encoder's name ("flv1": Sorenson H.263, "flashsv": screen video); empty
// when ffmpeg is not there or fails.
std::vector<ByteVector> MovingBarFrames(const std::string& encoder);

// A 2-second video file of ffmpeg's test picture (kTestVideoWidth x
// kTestVideoHeight, 10 frames a second) with a tone, in the format of the
// file name's extension, with the codec arguments (for example "-c:v",
// "flv1", "-c:a", "libmp3lame", "-ar", "22050"); false when ffmpeg is not
// there or fails.
inline constexpr int kTestVideoWidth = 160, kTestVideoHeight = 120;
bool WriteTestVideo(const std::string& file, const std::vector<std::string>& codecArguments);

} // namespace test

} // namespace kvx
