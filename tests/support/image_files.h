// Image fixture files (tests/fixtures/images) and altered copies of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

namespace test {

std::vector<uint8_t> ImageFixture(const std::string& name);

// The baseline JPEG fixture (37 x 23) with its frame header claiming
// another size; the scan data stays that of the real size.
std::vector<uint8_t> JpegClaimingSize(uint16_t width, uint16_t height);

} // namespace test

} // namespace kvx
