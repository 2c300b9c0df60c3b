#include "model/sound/mp3_file_info.h"

#include "util/file_io.h"

#include <array>

namespace kvx {

namespace {

// kbit/s by bit-rate index; index 0 (free format) and 15 have no rate.
constexpr std::array<std::array<int16_t, 15>, 3> kFrameMpeg1Rates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // Layer III
}};
constexpr std::array<std::array<int16_t, 15>, 2> kFrameMpeg2Rates{{
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},  // Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},       // Layers II and III
}};
constexpr std::array<int32_t, 3> kFrameMpeg1SampleRates{44100, 48000, 32000};

constexpr int kFrameVersionReserved = 1;
constexpr int kFrameVersionMpeg1 = 3;
constexpr int kFrameLayerReserved = 0;
constexpr int kFrameLayer2 = 2;
constexpr int kFrameLayer1 = 3;

int32_t BitRate(int version, int layer, unsigned index)
{
    if (version == kFrameVersionReserved || layer == kFrameLayerReserved || index == 0 || index >= 15) return -1;
    if (version == kFrameVersionMpeg1) return kFrameMpeg1Rates[size_t(3 - layer)][index];
    return kFrameMpeg2Rates[layer == kFrameLayer1 ? 0 : 1][index];
}

int32_t SampleRate(int version, unsigned index)
{
    if (version == kFrameVersionReserved || index >= 3) return -1;
    const int32_t rate = kFrameMpeg1SampleRates[index];
    return version == kFrameVersionMpeg1 ? rate : version == 2 ? rate / 2 : rate / 4;
}

FilePtr Warn(std::string* warning, const char* text)
{
    if (warning) *warning = text;
    return nullptr;
}

// Moves the file to the first byte of a frame header that has a frame
// length or is Layer II (which the caller refuses), and returns the header.
// Bytes that only look like a sync are passed over.
bool FindFrameHeader(std::FILE* file, uint32_t& header)
{
    for (;;) {
        const long at = std::ftell(file);
        const int first = std::getc(file);
        if (first == EOF || at < 0) return false;
        if (first != 0xFF) continue;
        uint8_t rest[3];
        if (std::fread(rest, 1, 3, file) != 3) return false;
        header = 0xFF000000u | uint32_t(rest[0]) << 16 | uint32_t(rest[1]) << 8 | rest[2];
        Mp3FrameInfo probe;
        DecodeMp3Header(header, probe);
        const bool syncBits = (rest[0] & 0xE0) == 0xE0;
        if (syncBits && (probe.frameLength > 0 || (probe.layer == kFrameLayer2 && probe.sampleRate > 0))) {
            std::fseek(file, at, SEEK_SET);
            return true;
        }
        if (std::fseek(file, at + 1, SEEK_SET) != 0) return false;
    }
}

} // namespace

void DecodeMp3Header(uint32_t header, Mp3FrameInfo& info)
{
    info.version = int32_t(header >> 19 & 3);
    info.layer = int32_t(header >> 17 & 3);
    const unsigned bitRateIndex = header >> 12 & 15;
    const unsigned rateIndex = header >> 10 & 3;
    const int32_t padding = int32_t(header >> 9 & 1);
    info.bitRate = BitRate(info.version, info.layer, bitRateIndex);
    info.sampleRate = SampleRate(info.version, rateIndex);
    info.channels = (header >> 6 & 3) == 3 ? 1 : 2;
    info.paddingCode = padding ? 1 : 2;
    // A header without a rate has no frame length: a walk by it could not advance.
    if (info.bitRate <= 0 || info.sampleRate <= 0) {
        info.frameLength = 0;
        return;
    }
    const int32_t factor = info.version == kFrameVersionMpeg1 ? 144000 : 72000;
    info.frameLength = int32_t(int64_t(info.bitRate) * factor / info.sampleRate) + padding;
}

FilePtr ReadMp3Header(const std::string& path, Mp3FrameInfo& info, std::string* warning)
{
    FilePtr file = OpenFileForReading(path);
    if (!file) return nullptr;
    std::FILE* in = file.get();
    uint8_t head[20] = {};
    const size_t got = std::fread(head, 1, 3, in);
    long frameSearchStart = 0;
    if (got == 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3') {
        if (std::fread(head + 3, 1, 17, in) != 17) return Warn(warning, kMp3TagError);
        info.tagSize = int32_t((head[6] & 0x7F) << 21 | (head[7] & 0x7F) << 14 | (head[8] & 0x7F) << 7 | (head[9] & 0x7F));
        info.firstTagFrameSize = int32_t(uint32_t(head[15]) << 16 | uint32_t(head[16]) << 8 | head[17]);
        // The size leaves out the tag's 10-byte header: searching from inside
        // the tag could take a picture's bytes for a frame.
        frameSearchStart = long(info.tagSize) + 10;
    }
    if (std::fseek(in, frameSearchStart, SEEK_SET) != 0) return Warn(warning, kMp3NoFrame);
    uint32_t header = 0;
    if (!FindFrameHeader(in, header)) return Warn(warning, kMp3NoFrame);
    const long frameStart = std::ftell(in);
    DecodeMp3Header(header, info);
    if (info.layer == kFrameLayer2) return Warn(warning, kMp3Layer2);
    if (std::fseek(in, 0, SEEK_END) != 0) return Warn(warning, kMp3NoFrame);
    const long length = std::ftell(in);
    std::fseek(in, frameStart, SEEK_SET);
    const int64_t frames = int64_t(length) - info.tagSize - info.frameLength;
    info.frameCount = frames > 0 ? uint32_t(frames / info.frameLength) : 0;
    return file;
}

bool ReadMp3Info(const std::string& path, Mp3FrameInfo& info, std::string* warning)
{
    return ReadMp3Header(path, info, warning) != nullptr;
}

} // namespace kvx
