// sound_seeds OUTDIR: writes fuzz_sound seeds to OUTDIR: WAVE files of 8-
// and 16-bit samples, mono and stereo, and MP3 data made from them, each as
// probe input and as sound data; the streams of a sound of each and of a
// sound instance with a custom envelope.
#include "model_stream_io.h"
#include "sound_input.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/stream/o_bin_stream.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kvx {

namespace {

using fuzz::SoundInputKind;
using Bytes = std::vector<uint8_t>;

std::filesystem::path gOut;
int gWritten = 0;

// The version index 0 leaves bits 2-3 of the header byte clear, so fuzz_sound reads stream seeds
// as version 1.62, the first of kSoundStreamVersions. Only a seed that was saved is counted.
bool Save(const std::string& name, SoundInputKind kind, const Bytes& bytes)
{
    if (!fuzz::SaveSeed(gOut, name, fuzz::SoundInputHeader(kind, 0), bytes)) return false;
    ++gWritten;
    return true;
}

// Appends the low `bytes` bytes of the value, lowest first, as RIFF fields need whatever the
// host's byte order: 0x0102 in 2 bytes becomes 02 01.
void Put(Bytes& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A short sine as a PCM WAVE file.
Bytes Wave(uint16_t channels, uint32_t rate, uint16_t bits, size_t frames)
{
    Bytes data;
    // The sine advances per sample, not per frame, so in stereo the left and right samples of a
    // frame are neighbouring points of one curve.
    for (size_t i = 0; i < frames * channels; ++i) {
        const double v = std::sin(double(i) * 0.3);
        // 8-bit WAVE samples are unsigned around 128, here 28 to 228; 16-bit ones are signed, here
        // within 9000 of zero.
        if (bits == 8) data.push_back(uint8_t(128 + 100 * v));
        else Put(data, uint32_t(int16_t(9000 * v)) & 0xFFFF, 2);
    }
    Bytes out = {'R', 'I', 'F', 'F'};
    // Counts all that follows this field: "WAVE" (4), the fmt chunk (8 + 16), the data chunk's
    // header (8), the samples and their pad byte. 2001 mono 8-bit frames give 4 + 24 + 8 + 2001 +
    // 1 = 2038.
    Put(out, uint32_t(4 + 24 + 8 + data.size() + (data.size() & 1)), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, channels, 2);
    Put(out, rate, 4);
    // Bytes per second, multiplied out before the division: 22050 * 2 * 16 / 8 = 88200.
    Put(out, rate * channels * bits / 8, 4);
    Put(out, channels * bits / 8, 2);
    Put(out, bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    // RIFF chunks are padded to an even length; the chunk's own size, written above, leaves the
    // pad out. The 2001-byte mono sound takes this path.
    if (data.size() & 1) out.push_back(0);
    return out;
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: sound_seeds OUTDIR\n", stderr);
        return 2;
    }
    gOut = argv[1];
    std::filesystem::create_directories(gOut);
    ModelRun run;
    bool ok = true;
    const struct {
        const char* name;
        Bytes wave;
        uint32_t mp3Rate;
    } sounds[] = {
        {"mono-8bit-11k", Wave(1, 11025, 8, 2001), 11025},
        {"stereo-16bit-22k", Wave(2, 22050, 16, 3000), 22050},
        {"mono-16bit-44k", Wave(1, 44100, 16, 3000), 44100},
    };
    for (const auto& s : sounds) {
        zelSound sound;
        sound.characterId = 1;
        if (!sound.SetSoundData(s.wave)) return 1;
        const Bytes mp3 = sound.EncodeToMp3(s.mp3Rate, 32, sound.typeByte != 0);
        // The first failure skips the remaining saves, in later rounds too, and ends in exit code
        // 1; seeds already written stay.
        ok = ok && !mp3.empty() && Save(std::string("probe-") + s.name + ".wav", SoundInputKind::Probes, s.wave) &&
             Save(std::string("probe-") + s.name + ".mp3", SoundInputKind::Probes, mp3) &&
             Save(std::string("data-") + s.name + ".wav", SoundInputKind::SoundData, s.wave) &&
             Save(std::string("data-") + s.name + ".mp3", SoundInputKind::SoundData, mp3) &&
             Save(std::string("stream-") + s.name, SoundInputKind::SoundStream, fuzz::Written(sound));
    }
    zelSound* sound = static_cast<zelSound*>(
        zelDataKeeper::Instance().Library().AddComponent(std::make_unique<zelSound>(), true));
    // The same id that fuzz_sound gives its library sound before it reads an instance stream.
    sound->characterId = 1;
    zelSoundInstance instance(sound);
    instance.loopCount = 3;
    instance.info.effect = SoundEffectCustom;
    // Only the middle point is filled in; the outer two stay as resize creates them.
    instance.info.customPoints.resize(3);
    instance.info.customPoints[1].position = 2000;
    instance.info.customPoints[1].leftLevel = 32768;
    ok = ok && Save("instance", SoundInputKind::InstanceStream, fuzz::Written(instance));
    if (!ok) return 1;
    std::printf("%d seeds in %s\n", gWritten, gOut.c_str());
    return 0;
}
