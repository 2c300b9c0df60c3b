// DefineSound, StartSound and the SOUNDINFO record.
#pragma once

#include "swf/records/sound_records.h"
#include "swf/records/tag_code.h"
#include "swf/write/writer_object.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kvx {

class FMovieWriter;

class FDTDefineSound : public FDT {
public:
    static constexpr uint16_t kCode = TagCode::DefineSound;
    explicit FDTDefineSound(FMovieWriter& writer);
    // Format (4 bits), rate (2 bits), 16-bit samples, stereo.
    void SetFormat(uint8_t format, uint8_t rate, bool size16Bit, bool stereo);
    void SetSamples(uint32_t sampleCount, std::vector<uint8_t> data);
    uint16_t GetId() const override { return sound_.id; }
    void Write(FBitStream& out) override;

private:
    kvx::DefineSoundRecord sound_;  // its data views data_
    std::vector<uint8_t> data_;
};

class FSoundEnvelope {
public:
    FSoundEnvelope(uint32_t position, uint16_t leftLevel, uint16_t rightLevel)
        : point_{position, leftLevel, rightLevel} {}
    const kvx::SoundEnvelopePoint& Point() const { return point_; }
    void Write(FBitStream& out) const;

private:
    kvx::SoundEnvelopePoint point_;
};

class FSoundInfo {
public:
    struct Params {
        // Two reserved bits, stop, no-multiple (the top four bits of the flags).
        uint8_t syncBits = 0;
        bool hasEnvelope = false, hasLoops = false, hasOutPoint = false, hasInPoint = false;
        uint32_t inPoint = 0, outPoint = 0;
        uint16_t loopCount = 0;
        std::optional<FSoundEnvelope> envelope;
    };
    // Values whose flag is clear are dropped; with the envelope flag the
    // point count is 1 or 0.
    explicit FSoundInfo(const Params& params);
    const kvx::SoundInfo& Record() const { return info_; }
    void Write(FBitStream& out) const;

private:
    kvx::SoundInfo info_;
};

class FCTStartSound : public FCT {
public:
    static constexpr uint16_t kCode = TagCode::StartSound;
    FCTStartSound(uint16_t soundId, const FSoundInfo::Params& info) : start_{soundId, FSoundInfo(info).Record()} {}
    void Write(FBitStream& out) override;

private:
    kvx::StartSoundRecord start_;
};

} // namespace kvx
