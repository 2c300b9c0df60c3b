#include "swf/write/sound_tags.h"

#include "swf/records/bit_stream.h"
#include "swf/write/movie_writer.h"

FDTDefineSound::FDTDefineSound(FMovieWriter& writer) : id_(writer.NextCharacterId()) {}

void FDTDefineSound::SetFormat(uint8_t format, uint8_t rate, bool size16Bit, bool stereo)
{
    format_ = format;
    rate_ = rate;
    size_ = size16Bit;
    type_ = stereo;
}

void FDTDefineSound::SetSamples(uint32_t sampleCount, std::vector<uint8_t> data)
{
    sampleCount_ = sampleCount;
    data_ = std::move(data);
}

void FDTDefineSound::Write(FBitStream& out)
{
    FBitStream body;
    body.WriteWord(id_);
    body.WriteBits(format_, 4);
    body.WriteBits(rate_, 2);
    body.WriteBits(size_, 1);
    body.WriteBits(type_, 1);
    body.WriteDWord(sampleCount_);
    body.Append(data_.data(), data_.size());
    kvx::WriteTag(out, kCode, body);
}

void FSoundEnvelope::Write(FBitStream& out) const
{
    out.WriteDWord(position_);
    out.WriteWord(leftLevel_);
    out.WriteWord(rightLevel_);
}

void FSoundInfo::Write(FBitStream& out) const
{
    out.WriteBits(params_.syncBits, 4);
    out.WriteBits(params_.hasEnvelope, 1);
    out.WriteBits(params_.hasLoops, 1);
    out.WriteBits(params_.hasOutPoint, 1);
    out.WriteBits(params_.hasInPoint, 1);
    if (params_.hasInPoint) out.WriteDWord(params_.inPoint);
    if (params_.hasOutPoint) out.WriteDWord(params_.outPoint);
    if (params_.hasLoops) out.WriteWord(params_.loopCount);
    if (params_.hasEnvelope) {
        out.WriteByte(params_.envelope ? 1 : 0);
        if (params_.envelope) params_.envelope->Write(out);
    }
}

void FCTStartSound::Write(FBitStream& out)
{
    FBitStream body;
    body.WriteWord(soundId_);
    info_.Write(body);
    kvx::WriteTag(out, kCode, body);
}
