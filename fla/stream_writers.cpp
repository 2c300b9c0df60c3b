#include "fla/stream_writers.h"

namespace kvx {

bool WriteMainTimelineStream(CFlaStreamBuffer&, const zelMovieClip&) { return true; }

bool WriteSymbolTimelineStream(CFlaStreamBuffer&, const zelMovieClip&) { return true; }

bool WriteTimelineStream(CFlaStreamBuffer&, const zelMovieClip&, bool) { return true; }

bool WriteShapeSymbolStream(CFlaStreamBuffer&, const zelShape&) { return true; }

bool WriteMediaBits(CFlaStreamBuffer&, const zelImage&) { return true; }

bool WriteVideoMediaData(CFlaStreamBuffer&, const zelVideo&) { return true; }

std::optional<FlaSoundMedia> BuildSoundMedia(const zelSound&) { return std::nullopt; }

std::vector<std::unique_ptr<CFlaComponentParam>> CollectComponentParams(const zelAction&) { return {}; }

} // namespace kvx
