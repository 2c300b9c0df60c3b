// What the Movie Info page shows of the opened file: the facts of a movie's
// header, or of a video (FLV header and first tags; an MP4/F4V gives its
// length only), with the names of the codes and the number texts. The page
// shows these; the video player's answers fill a video's gaps later.
#pragma once

#include <cstdint>
#include <string>

namespace kvx {

class CSWFBaseParse;

// "1234" gives "1,234", "1234567" gives "1,234,567"; shorter texts stay.
std::string GroupThousands(const std::string& digits);
std::string GroupThousands(uint64_t value);

// The names of the codes; a code beyond the tables (or negative) gives
// "Unknown".
const char* VideoCodecName(int codecId);
const char* AudioFormatName(int format);
// By the FLV header's index 0-3.
const char* SampleRateName(int index);
// By the player's reply in Hz: the ten-thousands pick the index, 4 and more
// give "44-kHz".
const char* SampleRateNameOfHz(long long hertz);

struct MovieFacts {
    std::string path;
    bool compressed = false;
    uint64_t fileLength = 0;  // as the header states it
    int version = 0;
    bool flex = false;        // holds a ProductInfo record
    int width = 0;            // pixels, rounded up
    int height = 0;
    int frameRate = 0;        // cut to a whole number
    int frameCount = 0;
    uint32_t background = 0;  // 0x00RRGGBB
};
MovieFacts MovieFactsOf(const CSWFBaseParse& movie, const std::string& path);

struct VideoFacts {
    std::string path;
    bool flv = false;          // else MP4 or F4V
    uint64_t fileLength = 0;
    int version = 0;           // the FLV header's byte; 0 for MP4/F4V
    int videoCodec = 0;
    int audioFormat = 0;
    int sampleRateIndex = 0;
    bool sixteenBit = false;
    bool stereo = false;
    int readError = 0;  // the system's error when the file could not be read
};
// An FLV gives its header and the first audio and video tags among its
// first 11; an MP4/F4V its length. An unreadable file gives zeroed facts.
VideoFacts ReadVideoFacts(const std::string& path, bool flv);

// "8.0" for version 8.
std::string VersionText(int version);

} // namespace kvx
