// Sound model and conversion: the probes over 10,000 random and cut buffers
// (target < 1 s in all), sound files that hold no sound refused by
// zelSound::LoadFromFile (1 MB of 0xFF, an MP3 cut in its first frame, a
// text file; target < 1 s each, without a large allocation), and the speed
// of the waveform, the mixer and MP3 encoding against the sound's length.
//
//   build/release/bench/bench_sound
#include "bench/peak_memory.h"

#include "model/sound/mp3_probe.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/sound/sound_mixer.h"
#include "model/sound/wave_probe.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

// Wall time in seconds of a single call, not the best of several. Whatever the caller prepares
// outside the lambda is left out of the figure.
double Seconds(const std::function<void()>& run)
{
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Appends the low `bytes` bytes of the value, lowest first, which is the byte order of RIFF:
// Put(out, 0x1234, 2) adds 0x34, then 0x12. `bytes` must not exceed 4, the width of the value.
void Put(Bytes& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// `seconds` of a 16-bit mono sine as a WAVE file.
Bytes SineWave(uint32_t rate, double seconds)
{
    Bytes data;
    // The count is cut to whole samples: 0.2 s at 22,050 Hz gives 4,410. The peak of 12,000 stays
    // well inside the 16-bit range.
    for (size_t i = 0; i < size_t(rate * seconds); ++i)
        Put(data, uint32_t(int16_t(12000 * std::sin(i * 2 * 3.14159265 * 440 / rate))) & 0xFFFF, 2);
    Bytes out = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    Put(out, uint32_t(36 + data.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // Two of the words pack a pair of 16-bit fields, low half first: PCM format 1 with 1 channel,
    // and 2 bytes per sample frame with 16 bits per sample.
    for (uint32_t v : {16u, 1u | 1u << 16, rate, rate * 2, 2u | 16u << 16}) Put(out, v, 4);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void BenchProbes(const Bytes& mp3, const Bytes& wave)
{
    // The fixed seed gives every run the same buffers, so times and the found count can be
    // compared between runs.
    std::mt19937 random(7);
    std::vector<Bytes> buffers;
    for (int i = 0; i < 4000; ++i) {
        // Lengths run from 0 to 4,095, so empty buffers occur too.
        Bytes b(random() % 4096);
        for (uint8_t& byte : b) byte = uint8_t(random());
        buffers.push_back(std::move(b));
    }
    for (size_t n = 0; n < 3000; ++n) buffers.emplace_back(mp3.begin(), mp3.begin() + std::min(n * 11, mp3.size()));
    // Prefixes grow by 17 bytes and the minimum stops them at the file's end. The 8,864-byte wave
    // from main is cut for n up to 521; after that the whole file repeats.
    for (size_t n = 0; n < 3000; ++n) buffers.emplace_back(wave.begin(), wave.begin() + std::min(n * 17, wave.size()));
    uint64_t found = 0;
    const double seconds = Seconds([&] {
        for (const Bytes& b : buffers) {
            Mp3Summary summary;
            Mp3FramePosition position;
            WaveFormat format;
            uint64_t offset = 0;
            // The results are summed and printed so that the probe calls cannot be optimised away.
            found += ScanMp3Frames(b, summary) + FindMp3FrameForSample(b, 5000, position) + ParseWaveHeader(b, format, offset);
        }
    });
    std::printf("%-52s %.3f s (%llu found; target < 1 s)\n", "10,000 random and cut buffers through the probes", seconds,
                (unsigned long long)found);
}

// Needs at least 200 bytes of MP3, since the second case copies that many without checking the
// length.
void BenchRefusedFiles(const Bytes& mp3)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "korvex-bench-sound";
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"LoadFromFile: 1 MB of 0xFF", Bytes(1 << 20, 0xFF)},
        {"LoadFromFile: an MP3 cut in its first frame", Bytes(mp3.begin(), mp3.begin() + 200)},
        {"LoadFromFile: a text file", Bytes(100000, 'a')},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before it is loaded. Each case overwrites the one before.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        // The reset comes after the case's bytes are built and written, so the printed difference
        // covers the load and not the preparation.
        bench::ResetPeakMemory();
        const uint64_t before = bench::PeakMemory();
        bool loaded = false;
        const double seconds = Seconds([&] {
            zelSound sound;
            loaded = sound.LoadFromFile(file.string());
        });
        std::printf("%-52s %s in %.3f s, peak memory +%.1f MB (target < 1 s)\n", c.name, loaded ? "LOADED" : "refused",
                    seconds, double(bench::PeakMemory() - before) / 1e6);
    }
    std::filesystem::remove(file);
}

// Each stage feeds the next: the wave is encoded, the MP3 is loaded into a second sound, and that
// sound is mixed. The speed figures divide 60 by the time, so the wave must last 60 s.
void BenchConversion(const Bytes& wave)
{
    zelSound source;
    double seconds = Seconds([&] { source.SetSoundData(wave); });
    std::printf("%-52s %.3f s\n", "WAVE preview of 60 s at 44.1 kHz", seconds);
    Bytes mp3;
    seconds = Seconds([&] { mp3 = source.EncodeToMp3(44100, 128, false); });
    std::printf("%-52s %.3f s (%.0fx real time)\n", "MP3 encoding of 60 s at 44.1 kHz", seconds, 60 / seconds);
    zelSound sound;
    seconds = Seconds([&] { sound.SetSoundData(mp3); });
    std::printf("%-52s %.3f s (%.0fx real time)\n", "MP3 waveform of 60 s at 44.1 kHz", seconds, 60 / seconds);
    zelSoundInstance instance(&sound);
    CSoundMixer mixer(instance, 11025, true, 115200);
    // Room for 4,096 stereo pairs, the count asked for in each read.
    std::vector<int16_t> block(2 * 4096);
    seconds = Seconds([&] {
        // The position advances by what Read returns, so a short last block still ends the loop
        // exactly at the total.
        for (uint64_t at = 0; at < mixer.TotalSamples();) at += mixer.Read(block, at, 4096);
    });
    std::printf("%-52s %.3f s (%.0fx real time)\n", "mixing 60 s of MP3 to 11025 Hz stereo", seconds, 60 / seconds);
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    const Bytes wave = SineWave(44100, 60);
    zelSound sound;
    sound.SetSoundData(SineWave(44100, 2));
    const Bytes mp3 = sound.EncodeToMp3(44100, 128, false);
    // The probes get short sounds because thousands of prefixes of them are copied; the 60 s wave
    // is kept for the conversion.
    BenchProbes(mp3, SineWave(22050, 0.2));
    BenchRefusedFiles(mp3);
    BenchConversion(wave);
    return 0;
}
