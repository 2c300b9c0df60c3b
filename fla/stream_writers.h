// The record writers that fill the page, symbol and media streams of a
// document (pages, layers and frames, shapes, instances and texts, media
// data, sound media, component parameters). They come with their own
// pieces of the exporter; until then each writes an empty stream, so the
// document's structure (streams, directory, Contents) is complete and
// readable while its bodies are still missing.
#pragma once

#include "fla/component_param.h"
#include "fla/fla_stream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class zelAction;
class zelImage;
class zelMovieClip;
class zelShape;
class zelSound;
class zelVideo;

namespace kvx {

// Each returns false when the stream could not be written.
bool WriteMainTimelineStream(CFlaStreamBuffer& buffer, const zelMovieClip& timeline);
bool WriteSymbolTimelineStream(CFlaStreamBuffer& buffer, const zelMovieClip& timeline);
bool WriteTimelineStream(CFlaStreamBuffer& buffer, const zelMovieClip& timeline, bool staticTextsAsSymbols);
bool WriteShapeSymbolStream(CFlaStreamBuffer& buffer, const zelShape& shape);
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
std::optional<FlaSoundMedia> BuildSoundMedia(const zelSound& sound);

// The component parameters that a placement's actions assign.
std::vector<std::unique_ptr<CFlaComponentParam>> CollectComponentParams(const zelAction& actions);

} // namespace kvx
