// A sound started on a frame: which sound, how (its SOUNDINFO) and how
// often. The timeline owns instances; the library owns the sounds.
#pragma once

#include "model/sound/sound_info.h"

#include <cstdint>
#include <memory>

namespace kvx {

class iBinStream;
class oBinStream;
class zelSound;

enum zelSoundKind : int32_t {
    SoundKindNone = 0,
    SoundKindEvent = 1,
    SoundKindStream = 2,
};

class zelSoundInstance {
public:
    // No sound: kind 0, no loops, loop count 1.
    zelSoundInstance();
    // An event sound of `sound`, looping once.
    explicit zelSoundInstance(zelSound* sound);
    virtual ~zelSoundInstance() = default;
    zelSoundInstance(const zelSoundInstance&) = delete;
    zelSoundInstance& operator=(const zelSoundInstance&) = delete;

    // The same kind, sound, loops and a copy of the info, owned by the clone.
    std::unique_ptr<zelSoundInstance> Clone() const;
    // The sound's length in 44.1 kHz samples times the loop count when the
    // instance loops; 0 without a sound.
    uint32_t GetTotalSamples44k() const;

    // int32 kind; the sound as an object reference unless the kind is 0;
    // the info; bool has-loops; int32 loop count.
    void WriteToBinStream(oBinStream& out) const;
    // Also sets the info's loop flag and count from the instance's. A
    // reference that names no sound of the current library reads as no
    // sound. False when the stream is damaged.
    bool ReadFromBinStream(iBinStream& in);

    int32_t kind = SoundKindNone;
    zelSound* sound = nullptr;  // not owned
    zelSoundInfo info;          // owned by this instance
    bool hasLoops = false;
    int32_t loopCount = 1;
};

} // namespace kvx
