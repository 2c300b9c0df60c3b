/*
 * Binds a library sound to its start settings and supplies the looped length those settings need
 * to place envelope points. The info reaches back through its owner pointer, so whatever creates
 * or fills an instance must leave that pointer on the instance itself.
 */
#include "model/sound/sound_instance.h"

#include "model/library/object_refs.h"
#include "model/sound/sound.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <algorithm>
#include <limits>

namespace kvx {

zelSoundInstance::zelSoundInstance()
{
    info.owner = this;
}

zelSoundInstance::zelSoundInstance(zelSound* sound) : kind(SoundKindEvent), sound(sound), hasLoops(true)
{
    info.owner = this;
}

std::unique_ptr<zelSoundInstance> zelSoundInstance::Clone() const
{
    auto clone = std::make_unique<zelSoundInstance>();
    clone->kind = kind;
    clone->sound = sound;
    info.CopyTo(clone->info);
    // Has to follow CopyTo, which has just copied the source's owner.
    clone->info.owner = clone.get();
    clone->hasLoops = hasLoops;
    clone->loopCount = loopCount;
    return clone;
}

uint32_t zelSoundInstance::GetTotalSamples44k() const
{
    if (!sound) return 0;
    const uint64_t loops = hasLoops ? uint64_t(std::max(loopCount, 0)) : 1;
    // Computed in 64 bits and capped: 2646000 samples looped 2000 times would exceed the 32-bit
    // range and wrap.
    const uint64_t total = uint64_t(sound->GetSampleCount44k()) * loops;
    return uint32_t(std::min<uint64_t>(total, std::numeric_limits<uint32_t>::max()));
}

void zelSoundInstance::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(kind);
    if (kind != SoundKindNone) WriteObjectRef(out, sound);
    info.WriteToBinStream(out);
    out.WriteBool(hasLoops).WriteInt32(loopCount);
}

bool zelSoundInstance::ReadFromBinStream(iBinStream& in)
{
    in.ReadInt32(kind);
    sound = nullptr;
    if (kind != SoundKindNone) {
        zelObj* object = ReadObjectRef(in);
        // Gives null for an object that is not a sound.
        sound = dynamic_cast<zelSound*>(object);
    }
    if (!info.ReadFromBinStream(in)) {
        in.AddContext("sound instance");
        return false;
    }
    info.owner = this;
    in.ReadBool(hasLoops).ReadInt32(loopCount);
    // The instance's loop fields come after the info in the stream and override the loop flag it
    // carried.
    if (hasLoops) {
        info.flags |= SoundInfoHasLoops;
        info.loopCount = uint16_t(loopCount);
    } else {
        info.flags &= uint8_t(~SoundInfoHasLoops);
    }
    return in.Good();
}

} // namespace kvx
