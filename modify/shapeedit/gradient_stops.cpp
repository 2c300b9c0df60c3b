/*
 * Looks up and edits a gradient's stops, held in a vector in ascending ratios, and brings a style
 * within its limits. The colour lookup mixes the two stops around a ratio, and adding a stop uses
 * it so that the new stop takes the colour already there. Adding and moving find their place by
 * binary search, which needs sorted stops; CheckedStyle does the sorting.
 */
#include "modify/shapeedit/gradient_stops.h"

#include <algorithm>

namespace kvx {

namespace {

// Half the span is added to round to nearest: from 0 to 255 at 1 of 2 gives (0 + 255 + 1) / 2 =
// 128. The span must be above 0.
uint8_t Blend(uint8_t a, uint8_t b, int32_t at, int32_t span)
{
    return uint8_t((a * (span - at) + b * at + span / 2) / span);
}

uint8_t RatioByte(int32_t ratio)
{
    return uint8_t(std::clamp(ratio, 0, 255));
}

} // namespace

zelColor GradientColorAt(const std::vector<GradientStop>& stops, int32_t ratio)
{
    if (stops.empty()) return {};
    if (ratio <= stops.front().ratio) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        const GradientStop& low = stops[i - 1];
        const GradientStop& high = stops[i];
        // The first stop not below the ratio closes the interval, so of several stops sharing a
        // ratio the earliest gives the colour exactly there.
        if (ratio > high.ratio) continue;
        const int32_t span = high.ratio - low.ratio;
        if (span == 0) return high.color;
        const int32_t at = ratio - low.ratio;
        return {Blend(low.color.r, high.color.r, at, span), Blend(low.color.g, high.color.g, at, span),
                Blend(low.color.b, high.color.b, at, span), Blend(low.color.a, high.color.a, at, span)};
    }
    return stops.back().color;
}

std::vector<GradientStop> DefaultGradientStops(const zelColor& from)
{
    return {{0, from}, {255, zelColor(255, 255, 255)}};
}

int32_t AddGradientStop(std::vector<GradientStop>& stops, int32_t ratio)
{
    if (stops.size() >= kMaxGradientStops) return -1;
    const GradientStop stop{RatioByte(ratio), GradientColorAt(stops, ratio)};
    const auto at = std::upper_bound(stops.begin(), stops.end(), stop.ratio,
                                     [](uint8_t r, const GradientStop& s) { return r < s.ratio; });
    // Taken before the insert, which invalidates the iterator.
    const auto index = at - stops.begin();
    stops.insert(at, stop);
    return int32_t(index);
}

bool RemoveGradientStop(std::vector<GradientStop>& stops, size_t index)
{
    if (index >= stops.size() || stops.size() <= kMinGradientStops) return false;
    stops.erase(stops.begin() + std::ptrdiff_t(index));
    return true;
}

int32_t MoveGradientStop(std::vector<GradientStop>& stops, size_t index, int32_t ratio)
{
    if (index >= stops.size()) return -1;
    GradientStop stop = stops[index];
    stop.ratio = RatioByte(ratio);
    // The stop leaves the list before the search, so the index counts the others alone: moving the
    // first of 0, 100, 200 to 150 searches 100, 200 and returns 1.
    stops.erase(stops.begin() + std::ptrdiff_t(index));
    const auto at = std::upper_bound(stops.begin(), stops.end(), stop.ratio,
                                     [](uint8_t r, const GradientStop& s) { return r < s.ratio; });
    const auto placed = at - stops.begin();
    stops.insert(at, stop);
    return int32_t(placed);
}

ToolStyle CheckedStyle(ToolStyle style)
{
    style.lineWidth = std::clamp(style.lineWidth, 0, kMaxLineWidth);
    if (!style.gradient) return style;
    std::vector<GradientStop>& stops = style.gradient->stops;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.ratio < b.ratio; });
    // Sorted first, so the cut drops the highest ratios.
    if (stops.size() > kMaxGradientStops) stops.resize(kMaxGradientStops);
    if (stops.size() < kMinGradientStops) {
        // The colour is read before the reset destroys the stops; a gradient with none keeps the
        // style's fill.
        if (!stops.empty()) style.fill = stops.front().color;
        style.gradient.reset();
    }
    return style;
}

} // namespace kvx
