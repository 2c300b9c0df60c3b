// Sounds for the sound tests, made in code: sine samples, WAVE files built
// chunk by chunk, WAVE files written by libsndfile and MP3 data encoded by
// libmp3lame directly.
#pragma once

#include "support/swf_fixture_builder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

namespace test {

using Samples = std::vector<int16_t>;

// `seconds` of a sine at `hz`, interleaved when there are two channels
// (the right one at half the amplitude).
Samples Sine(double hz, uint32_t rate, double seconds, int channels = 1, double amplitude = 12000);

// A RIFF/WAVE file from its chunks; odd chunks get their pad byte.
struct WaveChunk {
    std::string id;
    ByteVector body;
};
ByteVector RiffWave(const std::vector<WaveChunk>& chunks);
// The 16-byte PCM "fmt " body.
ByteVector FormatBody(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits);
// A PCM WAVE file of 16-bit samples.
ByteVector Wave16(const Samples& samples, int channels, uint32_t rate);

// Writes the samples with libsndfile in the major format and subtype
// given (SF_FORMAT_*), with a title when not empty.
void WriteSoundFile(const std::filesystem::path& path, const Samples& samples, int channels, uint32_t rate,
                    int format, const std::string& title = {});

// MP3 frames encoded by libmp3lame (mode: 0 stereo, 1 joint stereo, 3 mono).
ByteVector EncodeMp3(const Samples& samples, int channels, uint32_t rate, int bitRate, int mode);

// Frame headers by hand: FF, then the three bytes; the body is zeros.
ByteVector Mp3Frame(uint8_t b1, uint8_t b2, uint8_t b3, size_t frameBytes);

// Files named "swfsound…" in the program's private temporary folder.
std::vector<std::string> SoundTempFiles();

} // namespace test

} // namespace kvx
