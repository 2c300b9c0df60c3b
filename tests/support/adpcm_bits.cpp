/*
 * Turns ffmpeg output into test input, taking audio payloads from FLV tags and samples from raw
 * PCM.
 */
#include "adpcm_bits.h"

#include <cstddef>

namespace kvx {

namespace test {

std::vector<std::vector<uint8_t>> FlvAudioPackets(const std::vector<uint8_t>& flv)
{
    std::vector<std::vector<uint8_t>> packets;
    // The usual header size of 9 puts the first tag at 9 + 4 = 13, past the first previous-tag
    // size; 8 bytes or fewer yield no packets.
    size_t at = flv.size() > 8 ? (flv[5] << 24 | flv[6] << 16 | flv[7] << 8 | flv[8]) + 4 : flv.size();
    while (at + 11 <= flv.size()) {
        const size_t size = flv[at + 1] << 16 | flv[at + 2] << 8 | flv[at + 3];
        if (at + 11 + size > flv.size()) break;
        if (flv[at] == 8 && size > 1) packets.emplace_back(flv.begin() + at + 12, flv.begin() + at + 11 + size);
        at += 11 + size + 4;
    }
    return packets;
}

std::vector<int16_t> S16le(const std::vector<uint8_t>& bytes)
{
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return s;
}

} // namespace test

} // namespace kvx
