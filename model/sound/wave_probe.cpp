/*
 * Checks RIFF/WAVE headers and turns sample positions into byte ranges of the data chunk.
 * ParseWaveHeader does the one walk over the chunks, and the functions that take only a buffer
 * repeat it on each call, as no state is kept. A caller that reads many ranges can parse once and
 * use the GetWaveSampleRange overload that takes the parsed format.
 */
#include "model/sound/wave_probe.h"

#include "model/sound/sound_rate.h"
#include "swf/records/record_reader.h"

#include <algorithm>

namespace kvx {

namespace {

// Puts the first letter in the lowest byte, as a little-endian read does: "RIFF" becomes
// 0x46464952. The array size admits four letters and the terminator only.
constexpr uint32_t FourCc(const char (&id)[5])
{
    return uint32_t(uint8_t(id[0])) | uint32_t(uint8_t(id[1])) << 8 | uint32_t(uint8_t(id[2])) << 16 |
           uint32_t(uint8_t(id[3])) << 24;
}

constexpr uint32_t kRiff = FourCc("RIFF");
constexpr uint32_t kWave = FourCc("WAVE");
constexpr uint32_t kFmt = FourCc("fmt ");
constexpr uint32_t kData = FourCc("data");
constexpr uint16_t kPcm = 1;
constexpr uint64_t kChunkHeader = 8;

// Reads a "fmt " body: false when the format cannot be played as it is.
bool ReadFormatChunk(kvx::RecordReader body, WaveFormat& format)
{
    format.formatTag = body.U16();
    if (format.formatTag != kPcm) return false;
    const uint16_t channels = body.U16();
    // No channel would divide the sample count by 0; a sound of the model
    // is mono or stereo.
    if (channels == 0 || channels > 2) return false;
    format.channels = channels;
    const uint32_t hz = body.U32();
    const uint32_t khz = hz / 1000;
    // The division drops the remainder: 3999 Hz gives 3 and is refused, 255999 Hz gives 255 and
    // passes.
    if (khz < 4 || khz > 255) return false;
    format.rateCode = HzToSoundRate(hz);
    body.Skip(4 + 2);  // byte rate, block align
    const uint16_t bits = body.U16();
    if (bits != 8 && bits != 16) return false;
    format.sizeByte = bits == 16 ? 1 : 0;
    // A body too short for the fields is caught here; extra bytes after them are ignored.
    return !body.Overran();
}

} // namespace

bool ParseWaveHeader(std::span<const uint8_t> buffer, WaveFormat& format, uint64_t& dataOffset)
{
    format = {};
    dataOffset = 0;
    kvx::RecordReader in(buffer);
    // The tests run left to right, so the three reads take the 12 header bytes in order. The
    // length test comes first and also keeps size - 8 from wrapping.
    if (in.Left() < 12 || in.U32() != kRiff || in.U32() != buffer.size() - 8 || in.U32() != kWave) return false;
    bool haveFormat = false;
    while (in.Left() >= kChunkHeader) {
        const uint32_t id = in.U32();
        const uint32_t size = in.U32();
        if (size > in.Left()) return false;
        const uint64_t body = in.Position();
        if (id == kFmt) {
            if (!ReadFormatChunk(in.Sub(size), format)) return false;
            haveFormat = true;
        } else if (id == kData) {
            // The sample count below needs the channels and sample size from the format chunk.
            if (!haveFormat) return false;
            format.dataBytes = size;
            // A partial last frame is not counted: 10 bytes of 16-bit stereo give 10 / 2 / 2 = 2
            // samples.
            format.sampleCount = size / format.BytesPerSample() / format.channels;
            dataOffset = body;
        }
        // Seeks from the body start, so the next header is found however much of the body was
        // read.
        in.Seek(body + size);
        if ((size & 1) && !in.AtEnd()) in.Skip(1);
    }
    // One to seven bytes left over, too few for a chunk header, make the file invalid.
    return in.AtEnd();
}

bool IsWaveData(std::span<const uint8_t> buffer)
{
    WaveFormat format;
    uint64_t dataOffset = 0;
    return ParseWaveHeader(buffer, format, dataOffset);
}

// `format` must come from a successful parse, since zero channels would divide by zero. The data
// size is cut to what the buffer holds.
bool GetWaveSampleRange(const WaveFormat& format, uint64_t dataOffset, uint64_t bufferSize, uint64_t start,
                        WaveByteRange& range)
{
    const uint64_t dataSize = dataOffset <= bufferSize ? std::min<uint64_t>(format.dataBytes, bufferSize - dataOffset) : 0;
    const uint64_t frameBytes = uint64_t(format.channels) * format.BytesPerSample();
    // Comparing before multiplying keeps a huge `start` from overflowing. With 10 data bytes and
    // 4-byte frames, start 2 gives offset 8 and a count of 2; start 3 gives the data end.
    const uint64_t offset = start < dataSize / frameBytes + 1 ? start * frameBytes : dataSize;
    if (offset < dataSize) {
        range = {dataOffset + offset, dataSize - offset};
        return true;
    }
    range = {dataOffset + dataSize, 0};
    return false;
}

// A header that does not parse leaves the range at 0, 0, unlike a start past the data, which gives
// the data end.
bool GetWaveSampleRange(std::span<const uint8_t> buffer, uint64_t start, WaveByteRange& range)
{
    WaveFormat format;
    uint64_t dataOffset = 0;
    range = {};
    if (!ParseWaveHeader(buffer, format, dataOffset)) return false;
    return GetWaveSampleRange(format, dataOffset, buffer.size(), start, range);
}

bool GetWaveSampleData(std::span<const uint8_t> buffer, WaveByteRange& range)
{
    return GetWaveSampleRange(buffer, 0, range);
}

bool ReadWaveInfo(std::span<const uint8_t> buffer, WaveInfo& info)
{
    WaveFormat format;
    uint64_t dataOffset = 0;
    info = {};
    if (!ParseWaveHeader(buffer, format, dataOffset)) return false;
    info = {format.sampleCount, format.sizeByte, format.TypeByte(), format.rateCode};
    return true;
}

} // namespace kvx
