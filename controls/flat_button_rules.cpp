/*
 * Picks the frame of a bitmap strip for a button's state and breaks a caption into lines at its
 * spaces. Both functions depend only on their arguments; text widths come from the caller's
 * measure function.
 */
#include "controls/flat_button_rules.h"

namespace kvx {

int BitmapFrameFor(bool enabled, int visualState, int frameCount, uint32_t style)
{
    if (!enabled) return frameCount > 1 ? 1 : 0;
    switch (visualState) {
    case kFlatHot:
        if (style & (FBS_FLAT | FBS_DARK_FRAME)) return frameCount >= 2 && frameCount <= 4 ? 1 : 0;
        return frameCount > 1 ? 1 : 0;
    case kFlatDown:
        if (frameCount == 2) return 1;
        return frameCount == 3 || frameCount == 4 ? 2 : 0;
    default: return 0;
    }
}

// With one unit per character and width 7, "aaa bbb ccc" becomes "aaa bbb\nccc" and 2 is returned.
// A single word wider than the width stays whole and overflows.
int WrapTextLines(std::string& text, int width, const std::function<int(std::string_view)>& measure)
{
    if (measure(text) <= width) return 1;
    int lines = 1;
    size_t lineStart = 0;
    size_t candidate = std::string::npos;
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
        if (measure(std::string_view(text).substr(lineStart, at - lineStart)) > width &&
            candidate != std::string::npos) {
            text[candidate] = '\n';
            ++lines;
            lineStart = candidate + 1;
        }
        candidate = at;
    }
    if (measure(std::string_view(text).substr(lineStart)) > width && candidate != std::string::npos &&
        candidate >= lineStart) {
        text[candidate] = '\n';
        ++lines;
    }
    return lines;
}

} // namespace kvx
