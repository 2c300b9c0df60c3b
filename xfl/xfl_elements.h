// The small elements many XFL writers share: a placement's matrix, its
// colour transform, a solid colour, and colour attributes with their alpha.
#pragma once

#include <cstdint>
#include <string_view>

namespace kvx {

class zelColor;
class zelCxform;
class zelMatrix;

class XmlElement;

// matrix/Matrix with a, d, b, c (8 decimals) and tx, ty in pixels (2
// decimals), all six always.
void BuildXflMatrixElement(const zelMatrix& matrix, XmlElement& parent);
// color/Color with the four multipliers (8 decimals) and then the four
// additions, each group alpha, red, blue, green: the authoring tool's order.
void BuildXflColorElement(const zelCxform& cxform, XmlElement& parent);
// SolidColor with "color" and, unless opaque, "alpha" (a float fraction:
// 128 gives 0.50196081).
void BuildXflSolidColorElement(const zelColor& color, XmlElement& parent);
// The named attribute from a colour packed red in bits 0-7, green 8-15,
// blue 16-23, alpha 24-31, and "alpha" unless opaque (a double fraction,
// as the filters write it: 128 gives 0.50196078).
void SetXflColorAttributes(XmlElement& element, std::string_view name, uint32_t packedColor);

} // namespace kvx
