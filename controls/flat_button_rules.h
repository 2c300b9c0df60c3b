// The flat buttons' rules that need no window: the style bits, which frame
// of a bitmap strip a state shows, and the word wrap of a caption.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Style bits of the flat buttons.
namespace kvx {

enum FlatButtonStyle : uint32_t {
    FBS_FLAT = 0x00000001,
    FBS_OUTER_SUNKEN = 0x00000004,
    FBS_DARK_FRAME = 0x00000008,
    FBS_DOUBLE_FRAME = 0x00000010,
    FBS_NO_FRAME = 0x00000020,
    FBS_TEXT_LEFT = 0x00010000,
    FBS_TEXT_CENTER = 0x00020000,
    FBS_SHOW_TEXT = 0x00100000,
    FBS_TOGGLE = 0x00400000,
    FBS_DROPDOWN_ARROW = 0x00800000,
    FBS_CORNER_MARK = 0x01000000,
    FBS_TRANSPARENT = 0x02000000,
    FBS_NO_THEME = 0x04000000,
    FBS_WORD_WRAP = 0x08000000,
};

// Visual states.
enum FlatVisualState : int { kFlatNormal = 1, kFlatHot = 2, kFlatDown = 3 };

// The frame of an n-frame strip that a button shows.
int BitmapFrameFor(bool enabled, int visualState, int frameCount, uint32_t style);

// Breaks the text at spaces so that each line fits `width` as far as the
// spaces allow: each space is a candidate; when the part up to a space is too
// wide, the last candidate becomes a line break. Returns the line count.
int WrapTextLines(std::string& text, int width, const std::function<int(std::string_view)>& measure);

} // namespace kvx
