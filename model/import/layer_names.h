// The layer names the importer gives, as the timeline model names layers.
#pragma once

#include <string>

namespace kvx {

inline constexpr const char* kContentLayer = "Layer";
inline constexpr const char* kMaskLayer = "Mask Layer";
inline constexpr const char* kMaskedLayer = "Masked Layer";
inline constexpr const char* kDummyLayer = "Dummy Layer";
inline constexpr const char* kActionLayer = "Action Layer";
inline constexpr const char* kStreamSoundLayer = "Stream Sound Layer";
inline constexpr const char* kEventSoundLayer = "Event Sound Layer";
inline constexpr const char* kLabelLayer = "Label Layer";

// "%s %d": "Layer 3".
std::string LayerName(const char* base, int number);
// "%s %d - %d": "Masked Layer 3 - 2" for depth 3 under the mask at depth 2.
std::string MaskedLayerName(int depth, int maskDepth);

} // namespace kvx
