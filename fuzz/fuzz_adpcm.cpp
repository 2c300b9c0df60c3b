// Decodes the input (after a first byte choosing mono or stereo) as ADPCM
// sound data, as many frames as the data holds and then some.
#include "swf/codec/adpcm_decoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const bool stereo = data[0] & 1;
    const std::span<const uint8_t> sound(data + 1, size - 1);
    const uint64_t frames = AdpcmDecoder::FramesInData(sound, stereo) + 5000;
    std::vector<int16_t> out(frames * (stereo ? 2 : 1));
    AdpcmDecoder decoder;
    decoder.Init(sound, stereo);
    if (decoder.Decode(out, frames) != frames) __builtin_trap();
    return 0;
}
