/*
 * Turns the stored edges of the main window into a rectangle that can be shown. Each edge is read
 * on its own with a default, but the rectangle is kept or replaced as a whole, then shrunk to the
 * screen's size and only after that moved.
 */
#include "appcore/frame_placement.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr char kMainWindowSection[] = "Windows\\Main";
constexpr int kShowMaximized = 3;
constexpr int kMaxCoordinate = 1 << 20;

bool IsUsable(const ScreenRect& r)
{
    // With edges held within 2^20 either way, the subtractions on them cannot overflow an int.
    const auto inRange = [](int v) { return v > -kMaxCoordinate && v < kMaxCoordinate; };
    return inRange(r.left) && inRange(r.top) && inRange(r.right) && inRange(r.bottom) && r.right > r.left &&
           r.bottom > r.top;
}

// Smaller than this, the docked panes are crushed to slivers.
bool IsLargeEnough(const ScreenRect& r)
{
    return r.right - r.left >= kMinimumFrameWidth && r.bottom - r.top >= kMinimumFrameHeight;
}

} // namespace

FramePlacement ReadMainFramePlacement(const ProfileStore& profile, int screenWidth, int screenHeight)
{
    const ScreenRect fallback{50, 50, screenWidth - 100, screenHeight - 100};
    FramePlacement placement;
    placement.maximized = profile.GetInt(kMainWindowSection, "showCmd", 1) == kShowMaximized;
    ScreenRect rect{profile.GetInt(kMainWindowSection, "Left", fallback.left),
              profile.GetInt(kMainWindowSection, "Top", fallback.top),
              profile.GetInt(kMainWindowSection, "Right", fallback.right),
              profile.GetInt(kMainWindowSection, "Bottom", fallback.bottom)};
    if (!IsUsable(rect) || !IsLargeEnough(rect)) rect = fallback;
    // The default fails too on a screen of 150 pixels or less: its right edge is then 150 - 100 =
    // 50, the same as its left. The whole screen, at least 1 by 1, is used instead.
    if (!IsUsable(rect)) rect = ScreenRect{0, 0, std::max(1, screenWidth), std::max(1, screenHeight)};
    rect.right = rect.left + std::min(rect.right - rect.left, std::max(1, screenWidth));
    rect.bottom = rect.top + std::min(rect.bottom - rect.top, std::max(1, screenHeight));
    FitRectToScreen(rect, screenWidth, screenHeight);
    placement.rect = rect;
    return placement;
}

} // namespace kvx
