// Bodies of sound and video records for hand-made test movies.
#pragma once

#include "swf_fixture_builder.h"

namespace kvx {

namespace test {

// Sound formats: the high four bits of a sound format byte.
constexpr int kSoundUncompressed = 0, kSoundAdpcm = 1, kSoundMp3 = 2;

// The format byte of DefineSound and of the stream-sound heads.
inline uint8_t SoundFormatByte(unsigned format, unsigned rate, bool is16Bit, bool stereo)
{
    return uint8_t(format << 4 | rate << 2 | (is16Bit ? 2 : 0) | (stereo ? 1 : 0));
}

inline ByteVector DefineSoundBody(uint16_t id, uint8_t format, uint32_t sampleCount, const ByteVector& data = {})
{
    return Bytes().U16(id).U8(format).U32(sampleCount).Raw(data);
}

// LatencySeek is written for MP3 heads only, as the format has it.
inline ByteVector StreamHeadBody(uint8_t playback, uint8_t format, uint16_t sampleCount, uint16_t latencySeek = 0)
{
    Bytes body;
    body.U8(playback).U8(format).U16(sampleCount);
    if (format >> 4 == 2) body.U16(latencySeek);
    return body;
}

// StartSound with a SOUNDINFO of no flags.
inline ByteVector StartSoundBody(uint16_t id)
{
    return Bytes().U16(id).U8(0);
}

inline ByteVector VideoStreamBody(uint16_t id, uint16_t frames, uint16_t width, uint16_t height, uint8_t flags,
                                  uint8_t codec)
{
    return Bytes().U16(id).U16(frames).U16(width).U16(height).U8(flags).U8(codec);
}

inline ByteVector VideoFrameBody(uint16_t streamId, uint16_t frameNumber, const ByteVector& data)
{
    return Bytes().U16(streamId).U16(frameNumber).Raw(data);
}

} // namespace test

} // namespace kvx
