// The main window's looks (commands 771 to 779): the colours of the pane
// captions and backgrounds and how docking is shown. The current one is kept
// in "Workspace"/"ApplicationLook".
#pragma once

#include "appcore/profile_store.h"

#include <cstdint>
#include <span>

namespace kvx {

enum class CaptionGradient { None, Vertical, Horizontal };

struct ApplicationLook {
    int id;
    const char* menuText;
    // Follows the desktop theme's colours; the colour fields are then unused.
    bool systemColours;
    uint32_t activeCaption;    // 0xRRGGBB
    uint32_t activeGradient;
    uint32_t inactiveCaption;
    uint32_t inactiveGradient;
    uint32_t captionText;
    uint32_t background;
    CaptionGradient gradient;
    // Shows where a dragged pane would dock before it is dropped.
    bool smartDocking;
};

inline constexpr int kFirstLookId = 771;
inline constexpr int kLastLookId = 779;
inline constexpr int kDefaultLookId = 776;

std::span<const ApplicationLook> ApplicationLooks();
// The look of an id; an id outside 771 to 779 gives the default look.
const ApplicationLook& FindApplicationLook(int id);

// The stored look, the default when none (or a foreign value) is stored.
int ReadApplicationLook(const ProfileStore& profile);
void WriteApplicationLook(ProfileStore& profile, int id);

} // namespace kvx
