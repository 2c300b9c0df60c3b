/*
 * Turns the mode flags into a table row of part states and computes the caption, content and bar
 * rectangles inside a one-pixel frame. The table's rows must stay in the order of the PreviewMode
 * enumerators and its columns in that of PreviewPart, since both are used as plain indexes.
 */
#include "preview/core/preview_layout.h"

#include <algorithm>

namespace kvx {

namespace {

using enum PartState;

// Per mode, in PreviewPart order: flash host, bar, code, sound, editor, thumbnails.
constexpr std::array<std::array<PartState, kPreviewPartCount>, 5> kPartStates = {{
    /* player */ {Shown, Shown, ZeroSize, Hidden, Hidden, Hidden},
    /* code */ {ZeroSize, Hidden, Shown, Hidden, Hidden, Hidden},
    /* sound */ {ZeroSize, Hidden, ZeroSize, Shown, Hidden, Hidden},
    /* edit */ {ZeroSize, Shown, ZeroSize, Hidden, Shown, Hidden},
    /* thumbnails */ {ZeroSize, Hidden, ZeroSize, Hidden, Hidden, Shown},
}};

} // namespace

PreviewMode ModeOf(const PreviewFlags& flags)
{
    if (flags.player) return PreviewMode::Player;
    if (flags.code) return PreviewMode::Code;
    if (flags.sound) return PreviewMode::Sound;
    if (flags.edit) return PreviewMode::Edit;
    return PreviewMode::Thumbnails;
}

PreviewLayout LayoutPreview(const PreviewFlags& flags, int clientWidth, int clientHeight, int barHeight)
{
    // The lower limits keep widths from going negative when the client area is smaller than the
    // frame.
    const int left = 1, top = 1, right = std::max(clientWidth - 1, left), bottom = std::max(clientHeight - 1, top);
    const PreviewMode mode = ModeOf(flags);
    PreviewLayout layout;
    layout.parts = kPartStates[size_t(mode)];
    layout.caption = {left, top, right - left, kCaptionStripBottom - top};
    const int contentTop = top + kCaptionStripBottom;
    int contentBottom = bottom;
    // For an 800 by 600 client and a bar of 30, the bar starts at y = 569 and the content runs
    // from 23 to 568, 545 high.
    if (layout.Of(PreviewPart::PlayerBar) == Shown) {
        layout.bar = {left, bottom - barHeight, right - left, barHeight};
        contentBottom = bottom - barHeight - 1;
    }
    layout.content = {left, contentTop, right - left, std::max(contentBottom - contentTop, 0)};
    return layout;
}

} // namespace kvx
