// The text of a double constant in decompiled ActionScript 3, the same under
// every user locale.
#pragma once

#include <string>

namespace kvx {

// A whole value in full digits without a decimal point (3, 1000000000000000000000),
// any other as six significant digits ("3.14159", "0.1", "1e-07"); the
// non-finite values as the script spells them: Infinity, -Infinity, NaN.
std::string FormatDoubleConstant(double value);

} // namespace kvx
