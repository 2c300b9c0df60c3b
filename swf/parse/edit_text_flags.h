// The flags of a DefineEditText record, its two flag bytes read as one
// little-endian word.
#pragma once

#include <cstdint>

namespace kvx::edit_text {

inline constexpr uint16_t kHasText = 0x0080;
inline constexpr uint16_t kWordWrap = 0x0040;
inline constexpr uint16_t kMultiline = 0x0020;
inline constexpr uint16_t kPassword = 0x0010;
inline constexpr uint16_t kReadOnly = 0x0008;
inline constexpr uint16_t kHasTextColor = 0x0004;
inline constexpr uint16_t kHasMaxLength = 0x0002;
inline constexpr uint16_t kHasFont = 0x0001;
inline constexpr uint16_t kHasFontClass = 0x8000;
inline constexpr uint16_t kAutoSize = 0x4000;
inline constexpr uint16_t kHasLayout = 0x2000;
inline constexpr uint16_t kNoSelect = 0x1000;
inline constexpr uint16_t kBorder = 0x0800;
inline constexpr uint16_t kWasStatic = 0x0400;
inline constexpr uint16_t kHtml = 0x0200;
inline constexpr uint16_t kUseOutlines = 0x0100;

} // namespace kvx::edit_text
