// Helpers for the codec tests: fixture files (hand-built BMP images are in
// support/bmp_builder.h).
#pragma once

#include "support/bmp_builder.h"
#include "support/pixel_rows.h"
#include "swf/codec/pixel_forms.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

namespace test {

using ByteVector = std::vector<uint8_t>;

// A file of tests/fixtures/<folder>.
ByteVector CodecFixture(const std::string& folder, const std::string& name);

} // namespace test

} // namespace kvx
