// The display filters of a placed instance as the XFL "filters" element:
// one element per filter kind the authoring tool knows, with the SWF
// fixed-point values converted to its units.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class CSWFFilter;

class XmlElement;

// Appends "filters" to the element when the list holds a filter (it stays
// empty when none of them has an XFL element: convolution filters).
void BuildXflFilters(XmlElement& element, const std::vector<std::unique_ptr<CSWFFilter>>& filters);

} // namespace kvx
