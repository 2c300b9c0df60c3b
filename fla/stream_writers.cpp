/*
 * Reports success for bitmap and video media without writing, and gives no sound media.
 */
#include "fla/stream_writers.h"

namespace kvx {

bool WriteMediaBits(CFlaStreamBuffer&, const zelImage&) { return true; }

bool WriteVideoMediaData(CFlaStreamBuffer&, const zelVideo&) { return true; }

std::optional<FlaSoundMedia> BuildSoundMedia(const zelSound&) { return std::nullopt; }

} // namespace kvx
