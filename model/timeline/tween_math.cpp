#include "model/timeline/tween_math.h"

#include "model/timeline/character_key.h"
#include "model/value/matrix.h"

#include <algorithm>

namespace kvx {

size_t MakeEasedValues(float from, float to, size_t count, int32_t ease, std::vector<float>& out)
{
    out.clear();
    if (count == 0) return 0;
    ease = std::clamp(ease, -kMostEase, kMostEase);
    const double n = double(count);
    // Each quantity is rounded to a float as it is kept.
    const float distance = float(double(to) - double(from));
    const float speed = float(double(distance) / n * (ease + 100) / 100);
    const float acceleration = float((double(distance) - n * speed) * 2 / (n * n));
    out.reserve(count);
    out.push_back(from);
    for (size_t i = 1; i < count; ++i) {
        const double step = double(i);
        out.push_back(float(double(from) + speed * step + 0.5 * acceleration * step * step));
    }
    return count;
}

IntPoint KeyPosition(const zelCharacterKey& key, const zelMatrix& matrix)
{
    const double kx = key.transformPointX, ky = key.transformPointY;
    return {TruncateToInt32(matrix.scaleX * kx + matrix.skew1 * ky + matrix.translateX),
            TruncateToInt32(matrix.skew0 * kx + matrix.scaleY * ky + matrix.translateY)};
}

} // namespace kvx
