// What the ADPCM decoder makes of sound data, for the tests that check it.
#pragma once

#include "swf/codec/adpcm_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kvx {

namespace test {

// The samples of `frames` frames (interleaved when stereo); every frame must decode.
inline std::vector<int16_t> DecodeAdpcm(const std::vector<uint8_t>& data, bool stereo, size_t frames)
{
    AdpcmDecoder decoder;
    decoder.Init(data, stereo);
    std::vector<int16_t> out(frames * (stereo ? 2 : 1));
    EXPECT_EQ(decoder.Decode(out, frames), frames);
    return out;
}

} // namespace test

} // namespace kvx
