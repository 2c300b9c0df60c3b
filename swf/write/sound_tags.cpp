#include "swf/write/sound_tags.h"

#include "swf/records/bit_stream.h"
#include "swf/write/movie_writer.h"

namespace kvx {

FDTDefineSound::FDTDefineSound(FMovieWriter& writer)
{
    sound_.id = writer.NextCharacterId();
}

void FDTDefineSound::SetFormat(uint8_t format, uint8_t rate, bool size16Bit, bool stereo)
{
    sound_.format = {format, rate, size16Bit, stereo};
}

void FDTDefineSound::SetSamples(uint32_t sampleCount, std::vector<uint8_t> data)
{
    sound_.sampleCount = sampleCount;
    data_ = std::move(data);
    sound_.data = data_;
}

void FDTDefineSound::Write(FBitStream& out)
{
    FBitStream body;
    kvx::WriteDefineSound(body, sound_);
    kvx::WriteTag(out, kCode, body);
}

void FSoundEnvelope::Write(FBitStream& out) const
{
    kvx::WriteSoundEnvelopePoint(out, point_);
}

FSoundInfo::FSoundInfo(const Params& params)
{
    info_.sync = params.syncBits;
    if (params.hasInPoint) info_.inPoint = params.inPoint;
    if (params.hasOutPoint) info_.outPoint = params.outPoint;
    if (params.hasLoops) info_.loopCount = params.loopCount;
    if (params.hasEnvelope) {
        info_.envelope.emplace();
        if (params.envelope) info_.envelope->push_back(params.envelope->Point());
    }
}

void FSoundInfo::Write(FBitStream& out) const
{
    kvx::WriteSoundInfo(out, info_);
}

void FCTStartSound::Write(FBitStream& out)
{
    FBitStream body;
    kvx::WriteStartSound(body, start_);
    kvx::WriteTag(out, kCode, body);
}

} // namespace kvx
