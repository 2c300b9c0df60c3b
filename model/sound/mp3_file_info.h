// The facts of an MP3 file the sound player shows (rate, bit rate, mono or
// stereo), read from its ID3v2 tag and its first frame header; and a PCM
// WAV file encoded to MP3 beside itself. Files are outside input: every
// length is checked before use and every walk ends at the file's end.
#pragma once

#include "util/file_io.h"

#include <cstdint>
#include <string>

namespace kvx {

// The 26 bytes after a WAV file's RIFF header: the format chunk and the two
// bytes that follow its 16-byte body.
struct WavFormatInfo {
    uint32_t chunkId = 0;  // "fmt "
    uint32_t chunkSize = 0;
    uint16_t formatTag = 0;  // 1 for PCM
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extra = 0;
};

struct Mp3FrameInfo {
    int32_t tagSize = 0;            // of a leading ID3v2 tag, without its 10-byte header
    int32_t firstTagFrameSize = 0;  // size field of the tag's first frame, low 24 bits
    int32_t sampleRate = 44000;     // Hz; these defaults stand until a header is read
    int32_t bitRate = 128;          // kbit/s
    int32_t version = 0;            // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
    int32_t layer = 0;              // 1 Layer III, 2 Layer II, 3 Layer I
    int32_t channels = 1;
    int32_t frameLength = 0;  // bytes per frame
    int32_t paddingCode = 0;  // 1 with the padding bit, else 2
    uint32_t frameCount = 0;
};

inline constexpr const char* kMp3TagError = "Read Mp3 Tag Error!!";
inline constexpr const char* kMp3NoFrame = "Not Found Frame,Wrong File Format!!";
inline constexpr const char* kMp3Layer2 = "NOT SUPPORT MPEG1 Layer-2 FORMAT MP3!!";

// The fields of a 32-bit MPEG audio frame header (first byte most
// significant). Headers without a frame length (free format, a reserved
// version, bit-rate or rate index) leave frameLength 0.
void DecodeMp3Header(uint32_t header, Mp3FrameInfo& info);

// Reads the tag and the first frame header into `info` and returns the file
// standing at that frame. Null when the file cannot be opened (no warning)
// or with one of the three texts above in `warning`; `info` keeps what was
// read before. The first frame stands for the whole file.
FilePtr ReadMp3Header(const std::string& path, Mp3FrameInfo& info, std::string* warning = nullptr);
// The same, closing the file.
bool ReadMp3Info(const std::string& path, Mp3FrameInfo& info, std::string* warning = nullptr);

// The format chunk of a RIFF/WAVE file that opens with one, read from the
// file's first bytes; false for any other file.
bool ReadWavFormatInfo(const std::string& wavPath, WavFormatInfo& info);

// Encodes the PCM samples of the WAV file (8 or 16 bits, one or two
// channels) to "<wavPath>.mp3" at quality 5 with constant bit rate and an
// empty ID3 version 1 tag. `info` receives the format chunk. False, with
// the reason in `error` and no file written, for a missing or unreadable
// file, one that is not RIFF/WAVE PCM, one without samples, settings the
// encoder refuses and a failed write.
bool ConvertWavToMp3(const std::string& wavPath, std::string& mp3Path, WavFormatInfo* info = nullptr,
                     std::string* error = nullptr);

} // namespace kvx
