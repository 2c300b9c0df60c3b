// A WAV file encoded to MP3 for the sound player, with the encoder's
// defaults (constant bit rate) at quality 5.
#include "model/sound/mp3_codec.h"
#include "model/sound/mp3_file_info.h"
#include "util/limits.h"

#include <lame/lame.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

namespace kvx {

namespace {

void QuietEncoder(const char*, va_list) {}

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool Fail(std::string* error, const std::string& text)
{
    if (error) *error = text;
    return false;
}

WavFormatInfo ReadFormatInfo(const uint8_t* p)
{
    WavFormatInfo info;
    info.chunkId = Le32(p);
    info.chunkSize = Le32(p + 4);
    info.formatTag = Le16(p + 8);
    info.channels = Le16(p + 10);
    info.sampleRate = Le32(p + 12);
    info.byteRate = Le32(p + 16);
    info.blockAlign = Le16(p + 20);
    info.bitsPerSample = Le16(p + 22);
    info.extra = Le16(p + 24);
    return info;
}

// The samples of the "data" chunk: the chunks after the format chunk are
// walked, so a format chunk of 16, 18 or more bytes all find them. A data
// chunk longer than the file holds what the file has.
std::span<const uint8_t> FindSamples(std::span<const uint8_t> file, const WavFormatInfo& format)
{
    uint64_t at = 20 + uint64_t(format.chunkSize) + (format.chunkSize & 1);
    while (at + 8 <= file.size()) {
        const uint64_t size = Le32(file.data() + at + 4);
        if (std::memcmp(file.data() + at, "data", 4) == 0)
            return file.subspan(size_t(at + 8), size_t(std::min<uint64_t>(size, file.size() - at - 8)));
        at += 8 + size + (size & 1);
    }
    return {};
}

constexpr size_t kHeadBytes = 38;  // RIFF header, format chunk and the two bytes after its 16-byte body

bool IsWaveHead(std::span<const uint8_t> head)
{
    return head.size() >= kHeadBytes && std::memcmp(head.data(), "RIFF", 4) == 0 &&
           std::memcmp(head.data() + 8, "WAVE", 4) == 0;
}

struct LameHandle {
    lame_t lame = nullptr;
    ~LameHandle()
    {
        if (lame) lame_close(lame);
    }
};

} // namespace

bool ReadWavFormatInfo(const std::string& wavPath, WavFormatInfo& info)
{
    const FilePtr file = OpenFileForReading(wavPath);
    uint8_t head[kHeadBytes];
    if (!file || std::fread(head, 1, kHeadBytes, file.get()) != kHeadBytes || !IsWaveHead(head) ||
        std::memcmp(head + 12, "fmt ", 4) != 0)
        return false;
    info = ReadFormatInfo(head + 12);
    return true;
}

bool ConvertWavToMp3(const std::string& wavPath, std::string& mp3Path, WavFormatInfo* info, std::string* error)
{
    std::vector<uint8_t> file;
    if (!ReadFileBytes(wavPath, file, GetLimits().soundBytes.load()))
        return Fail(error, wavPath + ": the file cannot be read");
    if (!IsWaveHead(file)) return Fail(error, wavPath + ": not a RIFF/WAVE file");
    const WavFormatInfo format = ReadFormatInfo(file.data() + 12);
    if (info) *info = format;
    const unsigned bytesPerSample = format.bitsPerSample / 8u;
    if (std::memcmp(file.data() + 12, "fmt ", 4) != 0 || format.formatTag != 1 || format.channels < 1 ||
        format.channels > 2 || (format.bitsPerSample != 8 && format.bitsPerSample != 16) ||
        format.blockAlign != format.channels * bytesPerSample || format.sampleRate == 0)
        return Fail(error, wavPath + ": not 8- or 16-bit PCM in one or two channels");
    const std::span<const uint8_t> data = FindSamples(file, format);
    const uint64_t frames = data.size() / format.blockAlign;
    // The encoder counts samples in an int, and its output buffer must be
    // worst case 1.25 x samples + 7200 bytes.
    if (frames == 0 || frames > INT_MAX / 2) return Fail(error, wavPath + ": no samples to encode");

    std::vector<int16_t> left(frames), right(format.channels == 2 ? frames : 0);
    for (uint64_t i = 0; i < frames; ++i) {
        for (unsigned channel = 0; channel < format.channels; ++channel) {
            const uint8_t* sample = data.data() + i * format.blockAlign + channel * bytesPerSample;
            // 8-bit WAV samples are unsigned around 128.
            const int16_t value = bytesPerSample == 1 ? int16_t((sample[0] - 128) * 256) : int16_t(Le16(sample));
            (channel == 0 ? left : right)[i] = value;
        }
    }

    LameHandle encoder;
    {
        std::lock_guard lock(LameSetupMutex());
        encoder.lame = lame_init();
        if (!encoder.lame) return Fail(error, "the MP3 encoder cannot start");
        lame_set_errorf(encoder.lame, QuietEncoder);
        lame_set_debugf(encoder.lame, QuietEncoder);
        lame_set_msgf(encoder.lame, QuietEncoder);
        lame_set_in_samplerate(encoder.lame, int(format.sampleRate));
        lame_set_num_channels(encoder.lame, format.channels);
        lame_set_mode(encoder.lame, format.channels == 1 ? MONO : STEREO);
        lame_set_quality(encoder.lame, 5);
        id3tag_init(encoder.lame);
        id3tag_v1_only(encoder.lame);
        id3tag_space_v1(encoder.lame);
        if (lame_init_params(encoder.lame) < 0)
            return Fail(error, wavPath + ": the MP3 encoder refuses " + std::to_string(format.sampleRate) + " Hz");
    }
    std::vector<uint8_t> mp3(size_t(frames + frames / 4 + 7200));
    const int made = lame_encode_buffer(encoder.lame, left.data(), right.empty() ? nullptr : right.data(), int(frames),
                                        mp3.data(), int(mp3.size()));
    if (made < 0) return Fail(error, wavPath + ": the MP3 encoder failed");
    mp3.resize(size_t(made) + 7200);
    const int flushed = lame_encode_flush(encoder.lame, mp3.data() + made, 7200);
    if (flushed < 0) return Fail(error, wavPath + ": the MP3 encoder failed");
    mp3.resize(size_t(made) + size_t(flushed));
    // The encoder's information frame goes over the first frame, which it
    // kept free for it (what writing it to the open file would do).
    uint8_t tagFrame[2880];
    const size_t tagBytes = lame_get_lametag_frame(encoder.lame, tagFrame, sizeof tagFrame);
    if (tagBytes > 0 && tagBytes <= mp3.size()) std::memcpy(mp3.data(), tagFrame, tagBytes);

    const std::string target = wavPath + ".mp3";
    if (!WriteBufferToFile(target, mp3.data(), mp3.size(), false)) return Fail(error, target + ": cannot be written");
    mp3Path = target;
    return true;
}

} // namespace kvx
