// Small helpers of the windows that need no window: number grouping, screen
// fitting, error texts and combo-box item lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// A screen rectangle; right and bottom lie just outside it.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

} // namespace kvx

// The value with `decimals` decimals (0 to 20; locale-independent) and ","
// between the groups of three digits of its integer part: (-1234, 0) gives
// "-1,234", (1234.5, 1) "1,234.5".
namespace kvx {

std::string FormatNumberGrouped(double value, int decimals);

// A file's size in whole kilobytes, halves up; any non-empty file counts at
// least one.
uint64_t RoundedKilobytes(uint64_t bytes);

// Moves the rectangle, keeping its size, onto a screen of the given size: a
// negative left edge moves it right, else a right edge beyond the screen moves
// it left; the same for top and bottom. A rectangle wider than the screen ends
// at the left edge.
void FitRectToScreen(kvx::ScreenRect& rect, int screenWidth, int screenHeight);

// The system's text for errno (or for `code`), or "(code)" when there is none.
std::u16string GetLastErrorText();
std::u16string GetLastErrorText(int code);

// The items a combo box gets from a text: every piece between line feeds, the
// empty ones too ("A\nB\n" gives "A", "B" and "").
std::vector<std::u16string> SplitComboItems(std::u16string_view text);

} // namespace kvx
