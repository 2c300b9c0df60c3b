// The display filters of an instance as a document lists them (version 8
// and above): a count, then per filter its id, header bytes and fields.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class CSWFFilter;

class FlaStream;

// Only filters the document knows are listed; others (convolution, unknown
// ids) are left out of the count and the list alike.
void WriteFilterList(FlaStream& out, const std::vector<std::unique_ptr<CSWFFilter>>& filters);

// A 16.16 angle in radians cut to whole degrees toward zero (after 0.005°
// away from zero), back in radians.
float RoundFilterAngle(int32_t angle);

} // namespace kvx
