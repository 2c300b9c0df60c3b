// The preview area's display modes and fixed layout as data: which of its
// views each mode shows, hides or moves to zero size, and where the
// caption strip, the content and the player bar go in a client rectangle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kvx {

// The views of the preview area under the caption strip.
enum class PreviewPart : uint8_t { FlashHost, PlayerBar, CodeView, SoundView, ShapeEditor, ThumbnailList, kCount };
inline constexpr size_t kPreviewPartCount = size_t(PreviewPart::kCount);

// The four mode flags; none set means thumbnails. At most one is set.
struct PreviewFlags {
    bool player = false;
    bool code = false;
    bool sound = false;
    bool edit = false;
    friend bool operator==(const PreviewFlags&, const PreviewFlags&) = default;
};

enum class PreviewMode : uint8_t { Player, Code, Sound, Edit, Thumbnails };

// The mode the flags give: the first set of player, code, sound, edit.
PreviewMode ModeOf(const PreviewFlags& flags);

struct PreviewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PreviewRect&, const PreviewRect&) = default;
};

enum class PartState : uint8_t { Shown, Hidden, ZeroSize };

struct PreviewLayout {
    PreviewRect caption;
    PreviewRect content;
    PreviewRect bar;  // only with the bar shown
    std::array<PartState, kPreviewPartCount> parts{};
    PartState Of(PreviewPart part) const { return parts[size_t(part)]; }
};

inline constexpr int kCaptionStripBottom = 22;

// The client rectangle shrunk by the 1-pixel frame; the caption strip from
// its top to y = 22; the content below it, down to the bottom or, in player
// and edit modes, to 1 pixel above the bar, which keeps its height.
PreviewLayout LayoutPreview(const PreviewFlags& flags, int clientWidth, int clientHeight, int barHeight);

} // namespace kvx
