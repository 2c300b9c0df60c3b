// Texts of a placed character's values for the information page.
#pragma once

#include "swf/records/swf_values.h"

#include <string>

// The translation in pixels, one decimal: "10.0, -5.5".
namespace kvx {

std::string FormatPositionText(const SWFMatrix& matrix);
// "Scale[1.000, 1.000] Rotate[0.0, 0.0]": scales with three decimals, the
// rotation of each axis in degrees with one decimal.
std::string FormatScaleText(const SWFMatrix& matrix);
// The terms that are not neutral, red, green, blue, alpha; a channel letter
// leads its multiply term only: "R:50% +10 -255 A:25% ".
std::string FormatColorTransformText(const SWFCxform& transform);

} // namespace kvx
