/*
 * Turns sound records into typed values and back, one field at a time in stored order. The readers
 * pull from a RecordReader and the writers push the same fields to an FBitStream, so a change of
 * layout on one side needs the same change on the other. The format byte and the sound info each
 * have one reader and one writer, which the larger records call at the point where that part is
 * stored.
 */
#include "swf/records/sound_records.h"

#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"

#include <algorithm>

namespace kvx {

namespace {

// The value of the four-bit format field that makes a stream head carry one more word.
constexpr uint8_t kMp3 = 2;

} // namespace

SoundFormat ReadSoundFormat(RecordReader& in)
{
    // The four reads take 4 + 2 + 1 + 1 bits, exactly one byte, high bits first: 0x2F gives format
    // 2, rate 3, 16 bit, stereo.
    BitReader bits(in);
    SoundFormat out;
    out.format = uint8_t(bits.U(4));
    out.rate = uint8_t(bits.U(2));
    out.is16Bit = bits.Flag();
    out.stereo = bits.Flag();
    return out;
}

DefineSoundRecord ReadDefineSound(RecordReader& in)
{
    DefineSoundRecord sound;
    sound.id = in.U16();
    sound.format = ReadSoundFormat(in);
    sound.sampleCount = in.U32();
    // Takes all that is left of the record, so it has to be the last read.
    sound.data = in.Rest();
    return sound;
}

SoundStreamHeadRecord ReadSoundStreamHead(RecordReader& in)
{
    SoundStreamHeadRecord head;
    head.playback = ReadSoundFormat(in);
    head.stream = ReadSoundFormat(in);
    head.sampleCount = in.U16();
    // The stream's format decides, not the playback one. For other formats the field stays empty,
    // which is distinct from a stored 0.
    if (head.stream.format == kMp3) head.latencySeek = in.U16();
    return head;
}

SoundStreamBlockRecord ReadSoundStreamBlock(RecordReader& in)
{
    return {in.Rest()};
}

SoundInfo ReadSoundInfo(RecordReader& in)
{
    SoundInfo info;
    bool hasEnvelope, hasLoops, hasOutPoint, hasInPoint;
    {
        BitReader bits(in);
        info.sync = uint8_t(bits.U(4));
        hasEnvelope = bits.Flag();
        hasLoops = bits.Flag();
        hasOutPoint = bits.Flag();
        hasInPoint = bits.Flag();
    }
    // The fields follow in the reverse order of their flags: in point, out point, loops, envelope.
    if (hasInPoint) info.inPoint = in.U32();
    if (hasOutPoint) info.outPoint = in.U32();
    if (hasLoops) info.loopCount = in.U16();
    if (hasEnvelope) {
        const unsigned count = in.U8();
        // Created before the loop so that a count of 0 still gives a present, empty envelope and
        // its flag is written again.
        std::vector<SoundEnvelopePoint>& points = info.envelope.emplace();
        // The end is tested only between points, so a point that is cut short is still kept.
        for (unsigned i = 0; i < count && !in.AtEnd(); ++i) {
            SoundEnvelopePoint& point = points.emplace_back();
            point.position = in.U32();
            point.leftLevel = in.U16();
            point.rightLevel = in.U16();
        }
    }
    return info;
}

StartSoundRecord ReadStartSound(RecordReader& in)
{
    StartSoundRecord start;
    start.soundId = in.U16();
    start.info = ReadSoundInfo(in);
    return start;
}

StartSound2Record ReadStartSound2(RecordReader& in)
{
    StartSound2Record start;
    start.className = in.String();
    start.info = ReadSoundInfo(in);
    return start;
}

void WriteSoundFormat(FBitStream& out, const SoundFormat& format)
{
    out.WriteBits(format.format, 4);
    out.WriteBits(format.rate, 2);
    out.WriteBits(format.is16Bit, 1);
    out.WriteBits(format.stereo, 1);
}

void WriteDefineSound(FBitStream& out, const DefineSoundRecord& sound)
{
    out.WriteWord(sound.id);
    WriteSoundFormat(out, sound.format);
    out.WriteDWord(sound.sampleCount);
    out.Append(sound.data.data(), sound.data.size());
}

void WriteSoundEnvelopePoint(FBitStream& out, const SoundEnvelopePoint& point)
{
    out.WriteDWord(point.position);
    out.WriteWord(point.leftLevel);
    out.WriteWord(point.rightLevel);
}

void WriteSoundInfo(FBitStream& out, const SoundInfo& info)
{
    out.WriteBits(info.sync, 4);
    out.WriteBits(info.envelope.has_value(), 1);
    out.WriteBits(info.loopCount.has_value(), 1);
    out.WriteBits(info.outPoint.has_value(), 1);
    out.WriteBits(info.inPoint.has_value(), 1);
    if (info.inPoint) out.WriteDWord(*info.inPoint);
    if (info.outPoint) out.WriteDWord(*info.outPoint);
    if (info.loopCount) out.WriteWord(*info.loopCount);
    if (info.envelope) {
        // The count byte and the loop share this limit. With 300 points both use 255; a bare cast
        // would store 44.
        const size_t count = std::min<size_t>(info.envelope->size(), UINT8_MAX);
        out.WriteByte(uint8_t(count));
        for (size_t i = 0; i < count; ++i) WriteSoundEnvelopePoint(out, (*info.envelope)[i]);
    }
}

void WriteStartSound(FBitStream& out, const StartSoundRecord& start)
{
    out.WriteWord(start.soundId);
    WriteSoundInfo(out, start.info);
}

} // namespace kvx
