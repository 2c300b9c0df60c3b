// The style editor's work on a gradient's stops and on the values it is
// given: stops stay in ascending ratios, two to fifteen of them (the most a
// SWF gradient holds), and a line width stays within what a line style
// can store.
#pragma once

#include "modify/shapeedit/shape_tools.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvx {

inline constexpr size_t kMinGradientStops = 2;
inline constexpr size_t kMaxGradientStops = 15;
inline constexpr int32_t kMaxLineWidth = 65535;  // twips: a line style's width is 16 bits

// The colour between the stops at a ratio, each channel alpha included
// blended linearly; before the first stop the first colour, past the last
// the last. Opaque black without stops.
zelColor GradientColorAt(const std::vector<GradientStop>& stops, int32_t ratio);
// A new gradient from a colour to white.
std::vector<GradientStop> DefaultGradientStops(const zelColor& from);
// A stop at the ratio with the colour the gradient has there; its index,
// or -1 when the gradient holds the most stops already.
int32_t AddGradientStop(std::vector<GradientStop>& stops, int32_t ratio);
// False, nothing removed, for an index past the end or when only two stops
// are left.
bool RemoveGradientStop(std::vector<GradientStop>& stops, size_t index);
// Moves the stop to the ratio (clamped to 0..255) keeping the order: its
// index afterwards, or -1 for an index past the end.
int32_t MoveGradientStop(std::vector<GradientStop>& stops, size_t index, int32_t ratio);
// A style the tools and the items can take whatever it was given: the width
// within 0..kMaxLineWidth, a gradient's stops sorted and cut to the most a
// gradient holds; a gradient of fewer than two stops becomes the solid fill
// of its colour.
ToolStyle CheckedStyle(ToolStyle style);

} // namespace kvx
