#include "xfl/xfl_layer_colors.h"

#include <array>
#include <atomic>
#include <string_view>

namespace kvx {

namespace {

constexpr std::array<std::string_view, 20> kXflLayerColors = {
    "#FF800A", "#9933CC", "#4FFF4F", "#FF4F4F", "#4F80FF", "#808080", "#4FFFFF", "#FF4FFF", "#FF0000", "#00FF00",
    "#0000FF", "#FFFF00", "#FF00FF", "#00FFFF", "#000000", "#0066CC", "#663399", "#33CCFF", "#CC33CC", "#CCCCCC",
};

// Never reset. Exports hold the export lock; the atomic keeps a stray
// caller outside one from tearing it.
std::atomic<uint32_t> XflLayerColorCounter{0};

} // namespace

std::string XflLayerColorByIndex(int index)
{
    return std::string(kXflLayerColors[size_t(index < 0 ? -(index % 20) : index % 20)]);
}

std::string XflNextLayerColor()
{
    uint32_t counter = XflLayerColorCounter.load();
    uint32_t entry = 0;
    do {
        entry = counter % kXflLayerColors.size();
    } while (!XflLayerColorCounter.compare_exchange_weak(counter, entry + 1));
    return std::string(kXflLayerColors[entry]);
}

} // namespace kvx
