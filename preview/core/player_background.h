// The preview background the user picks on the player bar, kept in the
// profile (section "Player", value "PlayerBkColor", 0x00RRGGBB) from one run
// to the next. Until one is picked each movie shows its own.
#pragma once

#include <cstdint>
#include <optional>

namespace kvx {

std::optional<uint32_t> ChosenPlayerBackground();
// The picked colour, or the bar's default 0x1E1E1E.
uint32_t PlayerBackgroundOrDefault();
void SavePlayerBackground(uint32_t rgb);

} // namespace kvx
