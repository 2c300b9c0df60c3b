// The colours the authoring tool gives the layers of a timeline, in turn.
#pragma once

#include <string>

namespace kvx {

// Entry index modulo 20 of the table (for the layers of symbol timelines).
std::string XflLayerColorByIndex(int index);
// The entry at the process-wide counter, which then moves on: consecutive
// exports in one run continue the rotation where the previous one stopped.
std::string XflNextLayerColor();

} // namespace kvx
