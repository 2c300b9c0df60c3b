// The SWF SOUNDINFO settings of a sound started on a frame: sync flags, in
// and out points, loops and a volume envelope, either one of the authoring
// tool's effects or custom points.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class iBinStream;
class oBinStream;
class zelSoundInstance;

// One point of a volume envelope. The slopes are used only while the
// envelope is evaluated.
struct zelSoundEnvelope {
    static constexpr uint16_t kFullLevel = 32768;

    uint32_t position = 0;  // in 44.1 kHz samples
    uint16_t leftLevel = 0;
    uint16_t rightLevel = 0;
    float leftSlope = 0;
    float rightSlope = 0;

    // int32 position, int16 left level, int16 right level.
    void WriteToBinStream(oBinStream& out) const;
    void ReadFromBinStream(iBinStream& in);
};

enum zelSoundInfoFlags : uint8_t {
    SoundInfoHasInPoint = 0x01,
    SoundInfoHasOutPoint = 0x02,
    SoundInfoHasLoops = 0x04,
    SoundInfoHasEnvelope = 0x08,
    SoundInfoSyncNoMultiple = 0x10,
    SoundInfoSyncStop = 0x20,
};

enum zelSoundEffect : uint8_t {
    SoundEffectNone = 0,
    SoundEffectLeftChannel = 1,
    SoundEffectRightChannel = 2,
    SoundEffectFadeLeftToRight = 3,
    SoundEffectFadeRightToLeft = 4,
    SoundEffectFadeIn = 5,
    SoundEffectFadeOut = 6,
    SoundEffectCustom = 255,
};

class zelSoundInfo {
public:
    // SOUNDINFO holds at most 255 envelope points; the working envelope
    // adds a closing point.
    static constexpr size_t kMaxPoints = 255;
    using Envelope = std::array<zelSoundEnvelope, kMaxPoints + 1>;

    zelSoundInfo() = default;
    // The values, the owner and the custom points; the working envelope is
    // not copied (it is rebuilt before each use).
    zelSoundInfo(const zelSoundInfo& other) { other.CopyTo(*this); }
    zelSoundInfo& operator=(const zelSoundInfo& other);

    bool IsSyncStop() const { return flags & SoundInfoSyncStop; }
    bool IsSyncNoMultiple() const { return flags & SoundInfoSyncNoMultiple; }
    // Every value and the custom points; not the working envelope.
    void CopyTo(zelSoundInfo& target) const;

    // The points of the effect into `points`, positions in 44.1 kHz
    // samples of the owner's whole sound with its loops; returns their
    // count (0 for no effect).
    size_t BuildEnvelope(Envelope& points) const;
    // Builds the working envelope with a closing point at the sound's end
    // and the slopes between the points.
    void PrepareEnvelope();
    // The sample at a position (in 44.1 kHz samples) with the level of the
    // working envelope for the channel (0 left, 1 right), truncated toward
    // zero; levels above full that would overflow are clipped.
    int16_t ApplyEnvelope(int16_t sample, uint32_t position, int channel) const;
    size_t WorkingPointCount() const { return workingCount_; }

    // Flags, in and out points, loop count, effect, the custom point count
    // (a byte) and the points.
    void WriteToBinStream(oBinStream& out) const;
    // The layout the keeper's version picks: streams up to 1.61 have no
    // effect byte (custom points mean a custom envelope). False when the
    // stream is damaged.
    bool ReadFromBinStream(iBinStream& in);

    const zelSoundInstance* owner = nullptr;  // not owned
    uint8_t flags = 0;
    uint32_t inPoint = 0;
    uint32_t outPoint = 0;
    uint16_t loopCount = 0;
    uint8_t effect = SoundEffectNone;
    // At most kMaxPoints are used and streamed.
    std::vector<zelSoundEnvelope> customPoints;

private:
    uint32_t TotalSamples44k() const;

    size_t workingCount_ = 0;
    // Made by the first envelope prepared: every frame clip holds an info,
    // few of them a sound with an effect.
    std::unique_ptr<Envelope> working_;
};

} // namespace kvx
