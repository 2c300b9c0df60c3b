// Reads the input as a sound's MP3 data, re-encoded at 64 kbit/s for an
// authoring document, with its waveform.
#include "exportkit/mp3_reencoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto encoded = kvx::Mp3Reencoder::Reencode(std::span<const uint8_t>(data, size));
    if (!encoded) return 0;
    if (encoded->channels < 1 || encoded->channels > 2 || encoded->decodedSamples == 0) std::abort();
    if (encoded->signal.size() != encoded->decodedSamples * unsigned(encoded->channels)) std::abort();
    const auto waveform = kvx::Mp3Reencoder::Waveform(encoded->signal, encoded->sampleRate);
    if (waveform.size() > encoded->signal.size()) std::abort();
    return 0;
}
