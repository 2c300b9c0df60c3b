/*
 * Converts between one-byte rate codes and hertz, not always reversibly: 48000 Hz and 48500 Hz
 * both give code 48, which reads back as 48000.
 */
#include "model/sound/sound_rate.h"

namespace kvx {

uint32_t SoundRateToHz(uint8_t code)
{
    if (code == 0) return 5512;
    // Code 3 gives 11025 << 2 = 44100.
    if (code <= 3) return 11025u << (code - 1);
    return code * 1000u;
}

uint8_t HzToSoundRate(uint32_t hz)
{
    switch (hz) {
    case 5512:
    case 5513: return 0;
    case 11024:
    case 11025: return 1;
    case 22048:
    case 22050: return 2;
    case 44100: return 3;
    default: break;
    }
    const uint32_t khz = hz / 1000;
    return khz >= 4 && khz <= 255 ? uint8_t(khz) : 255;
}

} // namespace kvx
