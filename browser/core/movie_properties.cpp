#include "browser/core/movie_properties.h"

#include "swf/parse/swf_base_parse.h"

#include <array>
#include <cmath>
#include <fstream>

namespace kvx {

namespace {

constexpr const char* kUnknown = "Unknown";

constexpr std::array<const char*, 8> kVideoCodecs = {
    "Unknown", "JPEG (currently unused)", "Sorenson H.263", "Screen video", "On2 VP6", "On2 VP6 with alpha channel",
    "Screen video version 2", "AVC"};
constexpr std::array<const char*, 13> kAudioFormats = {"Linear PCM, platform endian",
                                                       "ADPCM",
                                                       "MP3",
                                                       "Linear PCM, little endian",
                                                       "Nellymoser 16-kHz mono",
                                                       "Nellymoser 8-kHz mono",
                                                       "Nellymoser",
                                                       "G.711 A-law logarithmic PCM",
                                                       "G.711 mu-law logarithmic PCM",
                                                       "reserved",
                                                       "AAC",
                                                       "speex",
                                                       "Device-specific sound"};
constexpr std::array<const char*, 4> kSampleRates = {"5.5-kHz", "11-kHz", "22-kHz", "44-kHz"};

template <size_t N>
const char* NameOf(const std::array<const char*, N>& names, long long code)
{
    return code >= 0 && code < static_cast<long long>(N) ? names[size_t(code)] : kUnknown;
}

uint32_t Be(const unsigned char* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

// Enough tags to pass a script tag and a few frames of one stream before
// the other stream's first tag.
constexpr int kMaxTagsRead = 256;

} // namespace

std::string GroupThousands(const std::string& digits)
{
    if (digits.size() < 4) return digits;
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return grouped;
}

std::string GroupThousands(uint64_t value) { return GroupThousands(std::to_string(value)); }

const char* VideoCodecName(int codecId) { return NameOf(kVideoCodecs, codecId); }
const char* AudioFormatName(int format) { return NameOf(kAudioFormats, format); }
const char* SampleRateName(int index) { return NameOf(kSampleRates, index); }

const char* SampleRateNameOfHz(long long hertz)
{
    if (hertz < 0) return kUnknown;
    return kSampleRates[size_t(std::min<long long>(hertz / 10000, 3))];
}

std::string VersionText(int version) { return std::to_string(version) + ".0"; }

MovieFacts MovieFactsOf(const CSWFBaseParse& movie, const std::string& path)
{
    MovieFacts facts;
    facts.path = path;
    facts.compressed = movie.IsCompressed();
    facts.fileLength = movie.GetDeclaredSize();
    facts.version = movie.GetVersion();
    facts.flex = movie.HasProductInfoRecord();
    facts.width = movie.GetStageWidth();
    facts.height = movie.GetStageHeight();
    const float rate = movie.GetFrameRate();
    facts.frameRate = std::isfinite(rate) && rate > 0 ? static_cast<int>(std::min(rate, 65536.0f)) : 0;
    facts.frameCount = static_cast<int>(movie.GetFrameCount());
    facts.background = movie.GetBackgroundColor();
    return facts;
}

VideoFacts ReadVideoFacts(const std::string& path, bool flv)
{
    VideoFacts facts;
    facts.path = path;
    facts.flv = flv;
    std::ifstream in(path, std::ios::binary);
    if (!in) return facts;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    facts.fileLength = length > 0 ? uint64_t(length) : 0;
    if (!flv) return facts;
    in.seekg(0);
    unsigned char header[9] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'F' || header[1] != 'L' ||
        header[2] != 'V')
        return facts;
    facts.version = header[3];
    // The tags start after the header (its size is stated) and the first
    // previous-tag size; each tag: type, data size (3), time (4), stream (3).
    std::streamoff at = std::streamoff(Be(header + 5, 4)) + 4;
    bool audio = false;
    bool video = false;
    for (int tag = 0; tag < kMaxTagsRead && !(audio && video) && at + 12 <= length; ++tag) {
        unsigned char head[12] = {};
        in.seekg(at);
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) break;
        const uint32_t size = Be(head + 1, 3);
        const unsigned char first = head[11];
        if (size > 0 && (head[0] & 0x1F) == 8 && !audio) {
            audio = true;
            facts.audioFormat = first >> 4;
            facts.sampleRateIndex = (first >> 2) & 3;
            facts.sixteenBit = (first & 2) != 0;
            facts.stereo = (first & 1) != 0;
        } else if (size > 0 && (head[0] & 0x1F) == 9 && !video) {
            video = true;
            facts.videoCodec = first & 0x0F;
        }
        at += 11 + std::streamoff(size) + 4;
    }
    return facts;
}

} // namespace kvx
