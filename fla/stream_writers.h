// The writers that fill the page, symbol and media streams of a document:
// the timelines (timeline_streams.h), the bitmap and video media data and
// the sound media.
#pragma once

#include "fla/component_param.h"
#include "fla/fla_stream.h"
#include "fla/timeline_streams.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kvx {

class zelImage;
class zelSound;
class zelVideo;

// Each returns false when the stream could not be written. A bitmap the
// document cannot hold leaves the stream empty, with a warning.
bool WriteMediaBits(CFlaStreamBuffer& buffer, const zelImage& image);
bool WriteVideoMediaData(CFlaStreamBuffer& buffer, const zelVideo& video);

// A sound's media stream and the values of its Contents entry.
struct FlaSoundMedia {
    std::vector<uint8_t> data;
    uint16_t soundFormat = 0;
    int32_t sampleCount = 0;
    int32_t mp3ByteCount = 0;
    int32_t waveformByteCount = 0;
    // Set on the entry after it is added (MP3 sounds only).
    std::optional<uint16_t> exportFormat;
    std::optional<uint16_t> bitRateIndex;
    bool clearFlag = false;
};
// None when the sound gives no media (undecodable data): no stream, no entry.
std::optional<FlaSoundMedia> BuildSoundMedia(zelSound& sound);

} // namespace kvx
