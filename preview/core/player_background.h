// The preview background the user picks on the player bar or the Player
// menu, kept in the profile (section "Player", value "PlayerBkColor") from
// one run to the next, with red in the low byte as the program has always
// stored it. Colours here are 0x00RRGGBB. Until one is picked each movie
// shows its own.
#pragma once

#include <cstdint>
#include <optional>

namespace kvx {

std::optional<uint32_t> ChosenPlayerBackground();
// The picked colour, or the bar's default 0x1E1E1E.
uint32_t PlayerBackgroundOrDefault();
void SavePlayerBackground(uint32_t rgb);

} // namespace kvx
