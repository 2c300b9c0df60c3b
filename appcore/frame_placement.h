// Where the main window opens: the rectangle and state it had when it was last
// closed or minimised ("Windows\Main"), moved onto the screen.
#pragma once

#include "appcore/display_helpers.h"
#include "appcore/profile_store.h"

namespace kvx {

struct FramePlacement {
    ScreenRect rect;
    bool maximized = false;
};

// The smallest stored rectangle that is used; a smaller one is taken for
// damage (such as a size caught while the window was being mapped).
constexpr int kMinimumFrameWidth = 400;
constexpr int kMinimumFrameHeight = 300;

// Without stored values the window stands 50 pixels from the top left corner
// and 100 pixels short of the screen's right and bottom edges. A stored
// rectangle that is empty, absurd or smaller than the minimum is replaced by
// that default; one larger than the screen is shrunk to it.
FramePlacement ReadMainFramePlacement(const ProfileStore& profile, int screenWidth, int screenHeight);

} // namespace kvx
