// Filter angles as the authoring documents keep them: whole degrees.
#pragma once

#include <cstdint>

namespace kvx {

// π as the authoring tool holds it, in single precision.
inline constexpr float kSinglePi = 3.1415927410125732f;

// Whole degrees of a 16.16 angle in radians: the degrees formed in single
// precision, 0.005° added away from zero, then cut toward zero. 0.7854
// radians gives 45; 44.5 degrees gives 44 and -44.5 degrees -44.
int32_t WholeFilterDegrees(int32_t angle);

} // namespace kvx
