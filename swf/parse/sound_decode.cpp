// Sound records as files: a DefineSound, or a stream-sound head with its
// blocks, becomes a WAV image (uncompressed and ADPCM sound, always 16-bit
// after ADPCM) or the MP3 stream the record holds.
#include "swf/parse/swf_base_parse.h"
#include "swf/records/record_reader.h"
#include "swf/records/sound_records.h"
#include "swf/records/tag_code.h"

#include "swf/codec/adpcm_decoder.h"
#include "swf/codec/sound_format_chunk.h"
#include "swf/parse/swf_tag.h"
#include "util/limits.h"

#include <algorithm>
#include <bit>
#include <new>
#include <numeric>

namespace kvx {

namespace {


constexpr unsigned kUncompressed = 0;
constexpr unsigned kAdpcm = 1;
constexpr unsigned kMp3 = 2;
constexpr unsigned kUncompressedLittleEndian = 3;

// SampleCount and SeekSamples before the MP3 frames of a stream block.
constexpr size_t kMp3BlockHeader = 4;

using Bytes = std::span<const uint8_t>;


CSoundFormatChunk Chunk(const SoundFormat& fields, bool sixteenBit)
{
    return CSoundFormatChunk(fields.stereo, sixteenBit, fields.rate);
}

bool WithinSoundCap(uint64_t bytes)
{
    return bytes <= kvx::GetLimits().soundBytes.load();
}

// ADPCM data holds at most the frames it has bits for, whatever a count says.
uint64_t AdpcmFrames(Bytes data, bool stereo, uint64_t claimed)
{
    return std::min(claimed, AdpcmDecoder::FramesInData(data, stereo));
}

// Room for the PCM of that many frames, made at once; false past the sound cap.
bool AllocatePcm(std::vector<int16_t>& pcm, uint64_t frames, bool stereo)
{
    const uint64_t samples = frames * (stereo ? 2 : 1);
    if (!WithinSoundCap(samples * sizeof(int16_t))) return false;
    pcm.resize(samples);
    return true;
}

// Decodes as many frames as fill `out`.
void DecodeAdpcm(std::span<int16_t> out, Bytes data, bool stereo)
{
    AdpcmDecoder decoder;
    decoder.Init(data, stereo);
    decoder.Decode(out, out.size() / (stereo ? 2 : 1));
}

bool Wav16(std::vector<uint8_t>& out, const SoundFormat& fields, const std::vector<int16_t>& pcm)
{
    static_assert(std::endian::native == std::endian::little, "WAV samples are little-endian");
    return BuildWav(Chunk(fields, true), out, {reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * 2});
}

bool CopyBytes(std::vector<uint8_t>& out, Bytes bytes)
{
    if (!WithinSoundCap(bytes.size())) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// One frame's share of a stream: a block's body, which stands for the
// following frames too when later blocks skip them.
struct StreamEntry {
    Bytes bytes;
    uint64_t copies = 1;
};

// The blocks in order. A block whose frame comes more than one after the
// previous block's skips frames: for MP3 the previous block fills them, for
// the other formats they stay silent. Frame numbers are kept in 16 bits, so
// they are compared modulo 2^16; a repeated frame skips nothing.
std::vector<StreamEntry> StreamEntries(const CSWFBaseParse& parse, const CSWFTag& head, bool repeatIntoGaps)
{
    std::vector<StreamEntry> entries;
    uint16_t nextFrame = head.Children().front()->sequence;
    for (const CSWFTag* block : head.Children()) {
        const int skipped = int16_t(uint16_t(block->sequence - nextFrame));
        if (skipped > 0 && repeatIntoGaps) entries.back().copies += uint64_t(skipped);
        kvx::RecordReader reader(parse.GetRecordBody(*block));
        entries.push_back({kvx::ReadSoundStreamBlock(reader).data});
        nextFrame = uint16_t(block->sequence + 1);
    }
    return entries;
}

// The sample frames of one stream block: whole packets of 4096 frames, or
// for a block shorter than a packet as many as its codes make.
uint64_t StreamBlockFrames(Bytes block, bool stereo)
{
    if (block.empty()) return 0;
    const int64_t bits = 8 * int64_t(block.size());
    const int64_t codeField = block[0] >> 6;
    const int64_t channels = stereo ? 2 : 1;
    const int64_t packets = (bits - 2) / ((4096 * codeField + 8214) * channels);
    if (packets > 0) return uint64_t(packets) * AdpcmDecoder::kPacketFrames;
    return uint64_t(std::max<int64_t>(0, bits + (stereo ? 0 : 22) - 46) / (codeField + 2));
}

bool DecodeDefineSound(std::vector<uint8_t>& out, const kvx::DefineSoundRecord& sound)
{
    const SoundFormat& fields = sound.format;
    const uint32_t sampleCount = sound.sampleCount;
    const Bytes data = sound.data;
    switch (fields.format) {
    case kUncompressed:
    case kUncompressedLittleEndian:
        return WithinSoundCap(data.size()) && BuildWav(Chunk(fields, fields.is16Bit), out, data);
    case kAdpcm: {
        std::vector<int16_t> pcm;
        if (!AllocatePcm(pcm, AdpcmFrames(data, fields.stereo, sampleCount), fields.stereo)) return false;
        DecodeAdpcm(pcm, data, fields.stereo);
        return Wav16(out, fields, pcm);
    }
    case kMp3:
        return CopyBytes(out, data.subspan(std::min<size_t>(2, data.size())));  // after SeekSamples
    default:
        return false;
    }
}

bool DecodeStream(std::vector<uint8_t>& out, const SoundFormat& fields, const std::vector<StreamEntry>& entries)
{
    switch (fields.format) {
    case kUncompressed:
    case kUncompressedLittleEndian: {
        std::vector<uint8_t> pcm;
        for (const StreamEntry& entry : entries) {
            if (!WithinSoundCap(pcm.size() + entry.bytes.size())) return false;
            pcm.insert(pcm.end(), entry.bytes.begin(), entry.bytes.end());
        }
        return BuildWav(Chunk(fields, fields.is16Bit), out, pcm);
    }
    case kAdpcm: {
        std::vector<uint64_t> frames;
        for (const StreamEntry& entry : entries)
            frames.push_back(AdpcmFrames(entry.bytes, fields.stereo, StreamBlockFrames(entry.bytes, fields.stereo)));
        std::vector<int16_t> pcm;
        if (!AllocatePcm(pcm, std::reduce(frames.begin(), frames.end()), fields.stereo)) return false;
        const size_t channels = fields.stereo ? 2 : 1;
        size_t at = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            DecodeAdpcm(std::span(pcm).subspan(at, frames[i] * channels), entries[i].bytes, fields.stereo);
            at += frames[i] * channels;
        }
        return Wav16(out, fields, pcm);
    }
    case kMp3: {
        uint64_t total = 0;
        for (const StreamEntry& entry : entries)
            if (entry.bytes.size() > kMp3BlockHeader) total += entry.copies * (entry.bytes.size() - kMp3BlockHeader);
        if (!WithinSoundCap(total)) return false;
        out.reserve(total);
        for (const StreamEntry& entry : entries) {
            if (entry.bytes.size() <= kMp3BlockHeader) continue;
            for (uint64_t copy = 0; copy < entry.copies; ++copy)
                out.insert(out.end(), entry.bytes.begin() + kMp3BlockHeader, entry.bytes.end());
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

int GetSoundRecordFormat(const CSWFBaseParse& movie, const CSWFTag& record)
{
    RecordReader reader(movie.GetRecordBody(record));
    switch (record.tagCode) {
    case TagCode::DefineSound: return ReadDefineSound(reader).format.format;
    case TagCode::SoundStreamHead:
    case TagCode::SoundStreamHead2: return ReadSoundStreamHead(reader).stream.format;
    default: return -1;
    }
}

bool DecodeSoundRecord(const CSWFBaseParse& movie, std::vector<uint8_t>& out, const CSWFTag& record)
{
    out.clear();
    try {
        RecordReader reader(movie.GetRecordBody(record));
        if (record.tagCode == TagCode::DefineSound) return DecodeDefineSound(out, ReadDefineSound(reader));
        if (record.tagCode != TagCode::SoundStreamHead && record.tagCode != TagCode::SoundStreamHead2) return false;
        const SoundFormat fields = ReadSoundStreamHead(reader).stream;
        if (record.Children().empty()) return true;
        return DecodeStream(out, fields, StreamEntries(movie, record, fields.format == kMp3));
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
}

} // namespace kvx
