// Texts compared the way the history lists compare them.
#pragma once

#include <string_view>

namespace kvx {

// Equal when ASCII letters are taken without their case; other bytes must match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

} // namespace kvx
