// SWF sound rate codes. Codes 0 to 3 are the four SWF rates; a larger code
// is the rate in kHz (48 means 48000 Hz), as sounds loaded from files may
// have any rate.
#pragma once

#include <cstdint>

// 5512, 11025, 22050, 44100 for codes 0 to 3; code × 1000 above. Never 0.
namespace kvx {

uint32_t SoundRateToHz(uint8_t code);
// The code of a rate: the four SWF rates (and their near misses 5513, 11024,
// 22048) give 0 to 3, another rate its kHz value when that lies in 4..255,
// else 255.
uint8_t HzToSoundRate(uint32_t hz);

} // namespace kvx
