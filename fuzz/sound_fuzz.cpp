// Reads the input as sound data: through the MP3 and WAVE probes, as the
// data of a sound (its waveform built, read through mixers at other rates
// and channel counts and at jumping positions, encoded again as MP3), or
// as the model stream of a sound or of a sound instance at the version its
// first byte picks, written, read in a fresh run and written again to the
// same bytes.
#include "model_stream_io.h"
#include "sound_input.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/sound/mp3_probe.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/sound/sound_mixer.h"
#include "model/sound/wave_probe.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kvx {

namespace {

using fuzz::Check;
using fuzz::SoundInputKind;
using Bytes = std::vector<uint8_t>;

void Probe(std::span<const uint8_t> data)
{
    Mp3Summary summary;
    if (ScanMp3Frames(data, summary)) Check(summary.sampleCount > 0);
    for (uint64_t target : {uint64_t(0), uint64_t(1200), uint64_t(100000)}) {
        Mp3FramePosition found;
        if (FindMp3FrameForSample(data, target, found)) Check(found.offset + 4 <= data.size());
    }
    WaveFormat format;
    uint64_t dataOffset = 0;
    if (ParseWaveHeader(data, format, dataOffset)) {
        Check(dataOffset + format.dataBytes <= data.size());
        WaveByteRange range;
        if (GetWaveSampleRange(data, 3, range)) Check(range.offset + range.count <= data.size());
    }
}

// Reads a little of the sound at a few places through a mixer.
void Mix(const zelSoundInstance& instance, uint32_t rate, bool stereo)
{
    CSoundMixer mixer(instance, rate, stereo, 2048);
    std::vector<int16_t> buffer(2 * 700);
    const uint64_t total = mixer.TotalSamples();
    for (uint64_t at : {uint64_t(0), total / 2, uint64_t(1), total - total / 3, total + 5}) {
        const size_t got = mixer.Read(buffer, at, 700);
        Check(got <= 700);
    }
}

void UseSoundData(std::span<const uint8_t> data)
{
    zelSound sound;
    if (!sound.SetSoundData(Bytes(data.begin(), data.end()))) return;
    zelSoundInstance instance(&sound);
    instance.loopCount = 2;
    instance.info.effect = SoundEffectFadeOut;
    Mix(instance, 5512, false);
    Mix(instance, 44100, true);
    const Bytes mp3 = sound.EncodeToMp3(11025, 16, false);
    if (!mp3.empty()) {
        uint64_t first = 0;
        Check(FindFirstMp3Frame(mp3, first));
    }
}

// Instances refer to sound 1 of the library.
void AddLibrarySound()
{
    auto sound = std::make_unique<zelSound>();
    sound->characterId = 1;
    zelDataKeeper::Instance().Library().AddComponent(std::move(sound), true);
}

template <typename T>
void FuzzStream(std::span<const uint8_t> stream)
{
    AddLibrarySound();
    std::unique_ptr<T> object = fuzz::ReadChecked<T>(stream);
    if (object) fuzz::CheckRoundTrip(*object, AddLibrarySound);
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const auto kind = SoundInputKind(data[0] & 3);
    const fuzz::SoundStreamVersion version = fuzz::kSoundStreamVersions[(data[0] >> 2) & 3];
    const std::span<const uint8_t> rest(data + 1, size - 1);
    ModelRun run;
    switch (kind) {
    case SoundInputKind::Probes: Probe(rest); break;
    case SoundInputKind::SoundData: UseSoundData(rest); break;
    case SoundInputKind::SoundStream:
        zelDataKeeper::Instance().SetVersion(version.major, version.minor);
        FuzzStream<zelSound>(rest);
        break;
    case SoundInputKind::InstanceStream:
        zelDataKeeper::Instance().SetVersion(version.major, version.minor);
        FuzzStream<zelSoundInstance>(rest);
        break;
    }
    return 0;
}
