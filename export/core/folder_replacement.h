// Replacing a whole folder (a Flex project) without losing the old one when
// the new one cannot be written: the old folder is moved aside in the same
// parent, the writer runs, and only a complete new folder makes the old one
// go; otherwise what the writer left is removed and the old folder is put back.
#pragma once

#include <functional>
#include <string>

namespace kvx {

// True when `write` succeeded (the old folder, if any, is then deleted).
// False when the old folder could not be moved aside (nothing was written)
// or `write` failed (the old folder is back).
bool ReplaceFolderSafely(const std::string& folder, const std::function<bool()>& write);

} // namespace kvx
