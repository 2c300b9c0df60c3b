// What the video player tells of the video it plays: the codecs in the FLV
// code tables, the picture size, the audio and the length, read with
// libavformat from the file itself (FLV, F4V, MP4).
#pragma once

#include <optional>
#include <string>

namespace kvx {

struct VideoStreamFacts {
    std::optional<int> videoCodecId;  // FLV video codec id
    int width = 0;
    int height = 0;
    std::optional<int> audioCodecId;  // FLV sound format
    int audioChannels = 0;
    int audioSampleRate = 0;  // Hz
    int audioDataRate = 0;    // kbps
    double duration = 0;      // seconds
};

// Null when libavformat cannot read the file.
std::optional<VideoStreamFacts> ReadVideoStreamFacts(const std::string& path);

// The FLV table's code of a libavcodec codec (AVCodecID); none for a codec
// the tables do not name. Nellymoser at 8 or 16 kHz in mono has its own codes.
std::optional<int> FlvVideoCodecOf(int avCodecId);
std::optional<int> FlvSoundFormatOf(int avCodecId, int sampleRate, int channels);

} // namespace kvx
