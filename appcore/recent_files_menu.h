// Which recent files the recent-files menu lists: at most 41 (its commands
// 63042 to 63082), the newest ones, oldest first, so that a long list never
// hides the files opened last.
#pragma once

#include <cstddef>

namespace kvx {

inline constexpr size_t kRecentMenuItems = 41;

// The list position of the first entry shown; item k of the menu is the
// entry at this position plus k.
constexpr size_t FirstRecentShown(size_t count) { return count > kRecentMenuItems ? count - kRecentMenuItems : 0; }

} // namespace kvx
