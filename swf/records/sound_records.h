// DefineSound, the stream-sound heads and blocks, StartSound, StartSound2
// and the SOUNDINFO they share, as typed values. Data views point into the
// movie buffer (byte_view.h).
#pragma once

#include "swf/records/byte_view.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

class FBitStream;

class RecordReader;

// The bit-packed format byte of DefineSound and of a stream head.
struct SoundFormat {
    uint8_t format = 0;  // 4 bits: SoundFormat, StreamSoundCompression
    uint8_t rate = 0;    // 2 bits: 5.5, 11, 22, 44 kHz
    bool is16Bit = false;
    bool stereo = false;
    friend bool operator==(const SoundFormat&, const SoundFormat&) = default;
};

struct DefineSoundRecord {
    uint16_t id = 0;
    SoundFormat format;
    uint32_t sampleCount = 0;
    // SoundData up to the record end; for MP3 its SeekSamples word first.
    ByteView data;
    friend bool operator==(const DefineSoundRecord&, const DefineSoundRecord&) = default;
};

// SoundStreamHead and SoundStreamHead2 share the layout.
struct SoundStreamHeadRecord {
    // How the player should play the stream; `format` holds the byte's
    // four reserved bits.
    SoundFormat playback;
    SoundFormat stream;
    uint16_t sampleCount = 0;  // the average per frame
    // LatencySeek: present with MP3 streams only; the signed word kept as its bits.
    std::optional<uint16_t> latencySeek;
    friend bool operator==(const SoundStreamHeadRecord&, const SoundStreamHeadRecord&) = default;
};

// The whole body: what it holds depends on the head's compression.
struct SoundStreamBlockRecord {
    ByteView data;
    friend bool operator==(const SoundStreamBlockRecord&, const SoundStreamBlockRecord&) = default;
};

struct SoundEnvelopePoint {
    uint32_t position = 0;  // Pos44: in 44 kHz samples
    uint16_t leftLevel = 0;
    uint16_t rightLevel = 0;
    friend bool operator==(const SoundEnvelopePoint&, const SoundEnvelopePoint&) = default;
};

// SOUNDINFO. Each optional field is written when present, its flag with it.
struct SoundInfo {
    // The four high bits of the flags: two reserved, SyncStop (2), SyncNoMultiple (1).
    uint8_t sync = 0;
    std::optional<uint32_t> inPoint;
    std::optional<uint32_t> outPoint;
    std::optional<uint16_t> loopCount;
    std::optional<std::vector<SoundEnvelopePoint>> envelope;
    friend bool operator==(const SoundInfo&, const SoundInfo&) = default;
};

struct StartSoundRecord {
    uint16_t soundId = 0;
    SoundInfo info;
    friend bool operator==(const StartSoundRecord&, const StartSoundRecord&) = default;
};

struct StartSound2Record {
    std::string className;  // the bytes as the record holds them
    SoundInfo info;
    friend bool operator==(const StartSound2Record&, const StartSound2Record&) = default;
};

SoundFormat ReadSoundFormat(RecordReader& in);
DefineSoundRecord ReadDefineSound(RecordReader& in);
SoundStreamHeadRecord ReadSoundStreamHead(RecordReader& in);
SoundStreamBlockRecord ReadSoundStreamBlock(RecordReader& in);
// An envelope count past the record end stops at it.
SoundInfo ReadSoundInfo(RecordReader& in);
StartSoundRecord ReadStartSound(RecordReader& in);
StartSound2Record ReadStartSound2(RecordReader& in);

// Fields wider than their bits are written as all ones.
void WriteSoundFormat(FBitStream& out, const SoundFormat& format);
// The data is appended by reference: it must outlive the stream's emission.
void WriteDefineSound(FBitStream& out, const DefineSoundRecord& sound);
void WriteSoundEnvelopePoint(FBitStream& out, const SoundEnvelopePoint& point);
// The count is a byte: points past 255 are not written.
void WriteSoundInfo(FBitStream& out, const SoundInfo& info);
void WriteStartSound(FBitStream& out, const StartSoundRecord& start);

} // namespace kvx
