/*
 * Keeps the chosen preview background in the profile, converting between 0x00RRGGBB and the stored
 * order.
 */
#include "preview/core/player_background.h"

#include "appcore/app_profile.h"
#include "appcore/colour_order.h"
#include "preview/core/player_bar_model.h"

namespace kvx {

std::optional<uint32_t> ChosenPlayerBackground()
{
    // Asked first because the 0 that GetInt falls back to is also black, which the user may have
    // picked.
    if (!AppProfile().HasValue("Player", "PlayerBkColor")) return std::nullopt;
    return ColorRefToRgb(uint32_t(AppProfile().GetInt("Player", "PlayerBkColor", 0)) & 0xFFFFFF);
}

uint32_t PlayerBackgroundOrDefault() { return ChosenPlayerBackground().value_or(kDefaultPlayerBackground); }

void SavePlayerBackground(uint32_t rgb)
{
    AppProfile().SetInt("Player", "PlayerBkColor", int32_t(RgbToColorRef(rgb & 0xFFFFFF)));
}

} // namespace kvx
