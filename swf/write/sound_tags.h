// DefineSound, StartSound and the SOUNDINFO record.
#pragma once

#include "swf/write/writer_object.h"
#include "swf/records/tag_code.h"

#include <cstdint>
#include <optional>
#include <vector>

class FMovieWriter;

class FDTDefineSound : public FDT {
public:
    static constexpr uint16_t kCode = TagCode::DefineSound;
    explicit FDTDefineSound(FMovieWriter& writer);
    // Format (4 bits), rate (2 bits), 16-bit samples, stereo.
    void SetFormat(uint8_t format, uint8_t rate, bool size16Bit, bool stereo);
    void SetSamples(uint32_t sampleCount, std::vector<uint8_t> data);
    uint16_t GetId() const override { return id_; }
    void Write(FBitStream& out) override;

private:
    uint16_t id_;
    uint8_t format_ = 0, rate_ = 0;
    bool size_ = false, type_ = false;
    uint32_t sampleCount_ = 0;
    std::vector<uint8_t> data_;
};

class FSoundEnvelope {
public:
    FSoundEnvelope(uint32_t position, uint16_t leftLevel, uint16_t rightLevel)
        : position_(position), leftLevel_(leftLevel), rightLevel_(rightLevel) {}
    void Write(FBitStream& out) const;

private:
    uint32_t position_;
    uint16_t leftLevel_, rightLevel_;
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
    explicit FSoundInfo(const Params& params) : params_(params) {}
    void Write(FBitStream& out) const;

private:
    Params params_;
};

class FCTStartSound : public FCT {
public:
    static constexpr uint16_t kCode = TagCode::StartSound;
    FCTStartSound(uint16_t soundId, const FSoundInfo::Params& info) : soundId_(soundId), info_(info) {}
    void Write(FBitStream& out) override;

private:
    uint16_t soundId_;
    FSoundInfo info_;
};
