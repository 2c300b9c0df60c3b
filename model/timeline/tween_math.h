// The arithmetic the tween analysis and the tween interpolation share:
// eased value runs and the position of a placed instance.
#pragma once

#include "model/geometry/points.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvx {

class zelCharacterKey;
class zelMatrix;

// Eases are percentages: -100 starts at rest, 100 ends at rest. Values
// outside are taken as the nearer bound, so no run overshoots its target.
inline constexpr int32_t kMostEase = 100;

// `count` values from `from` towards `to` (which the value after the last
// would reach) with the ease: 0 moves uniformly, 100 starts at twice the
// mean speed and slows to rest, -100 starts at rest. Returns the count; 0
// leaves `out` empty.
size_t MakeEasedValues(float from, float to, size_t count, int32_t ease, std::vector<float>& out);

// Where the key's transformation point lies under the matrix, each
// coordinate truncated to an integer.
IntPoint KeyPosition(const zelCharacterKey& key, const zelMatrix& matrix);

} // namespace kvx
