/*
 * Gathers the plain facts of a movie or video into structs and turns codes and numbers into
 * display text. The facts keep raw codes such as the codec id; the name functions translate them
 * separately through tables indexed by the code. MovieFactsOf reads a movie that is already
 * parsed, while ReadVideoFacts opens the file itself.
 */
#include "browser/core/movie_properties.h"

#include "appcore/video_file.h"
#include "swf/parse/swf_base_parse.h"

#include <array>
#include <cerrno>
#include <cmath>

namespace kvx {

namespace {

constexpr const char* kUnknown = "Unknown";

constexpr std::array<const char*, 8> kVideoCodecs = {
    "Unknown", "JPEG (currently unused)", "Sorenson H.263", "Screen video", "On2 VP6", "On2 VP6 with alpha channel",
    "Screen video version 2", "AVC"};
// The position is the code, so entries such as "reserved" at 9 must stay to keep AAC at 10.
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

// The table's length is deduced, so the range test follows when entries are added. Codes from
// outside go through here, since a file may hold a value that the table lacks.
template <size_t N>
const char* NameOf(const std::array<const char*, N>& names, long long code)
{
    return code >= 0 && code < static_cast<long long>(N) ? names[size_t(code)] : kUnknown;
}

} // namespace

std::string GroupThousands(const std::string& digits)
{
    if (digits.size() < 4) return digits;
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three characters remains: in "1234567" before the
        // '2' (6 left) and the '5' (3 left). The test for i > 0 prevents a leading comma in
        // "123456". The text must be digits only, as a sign would count as one.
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
    // 5512 gives index 0, 11025 gives 1 and 22050 gives 2. 44100 gives 4, which the minimum brings
    // back to 3, the last entry.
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
    // Converting a float that int cannot hold is undefined, so infinity and NaN become 0 and large
    // rates are capped before the cast. 29.97 becomes 29.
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
    FlvMediaInfo info;
    // errno is taken right after the failed read, before another call can change it. The remaining
    // fields are still copied from `info`.
    if (!(flv ? ReadFlvMediaInfo(path, info) : GetVideoFileLength(path, info))) facts.readError = errno;
    facts.fileLength = info.fileLength;
    facts.version = info.version;
    facts.videoCodec = info.videoCodecId;
    facts.audioFormat = info.soundFormat;
    facts.sampleRateIndex = info.soundRateIndex;
    facts.sixteenBit = info.sampleSize == 16;
    facts.stereo = info.soundType == 1;
    return facts;
}

} // namespace kvx
