// What a video file is and holds, from its own bytes: the probe that tells
// an FLV from an ISO media file (MP4, F4V), and the FLV facts the Movie Info
// page shows (header, duration, the first video and audio tags). Files are
// outside input: every read stays inside the file and every walk ends at
// its end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kvx {

enum class VideoFileKind : int {
    ReadError = -2,
    None = -1,
    Flv = 0,
    Mp4 = 1,  // MP4 and F4V
};

// ".flv" or ".f4v" in any case: the only names the explorer plays.
bool IsVideoFileName(std::string_view name);

// "FLV", version 1 and a header of 9 bytes give Flv; "ftyp", "mdat" or
// "moov" at offset 4 give Mp4; anything else None; a file that cannot be
// read ReadError (errno set).
VideoFileKind ProbeVideoFileType(const std::string& path);

// The block before each FLV tag's data: the previous tag's size, then the
// tag's own header (type, data size, timestamp, extended timestamp, stream).
struct FlvTagHeader {
    static constexpr size_t kSize = 15;
    uint32_t previousTagSize = 0;
    uint8_t type = 0;  // 8 audio, 9 video, 18 script data
    uint32_t dataSize = 0;
    uint32_t timestamp = 0;  // milliseconds; the extended byte is not read
};
FlvTagHeader ParseFlvTagHeader(const uint8_t (&bytes)[FlvTagHeader::kSize]);

struct FlvMediaInfo {
    char signature[3] = {};
    uint8_t version = 0;
    bool hasVideo = false;
    uint8_t videoCodecId = 0;  // low 4 bits of the first video tag's first byte
    uint64_t fileLength = 0;
    bool hasAudio = false;
    uint8_t soundFormat = 0;     // high 4 bits of the first audio tag's first byte
    uint8_t soundType = 0;       // 1 stereo
    uint8_t soundRateIndex = 0;  // 0-3: 5.5, 11, 22, 44 kHz
    uint8_t sampleSize = 0;      // 8 or 16
    int64_t duration = -1;       // milliseconds; -1 when no tag tells
};

// Reads `size` bytes at `offset` into `out`; false when they are not all there.
struct FlvByteSource {
    uint64_t length = 0;
    std::function<bool(uint64_t offset, void* out, size_t size)> read;
};

// The tag walks, from the first tag at `firstTag` (the header's size). A
// walk takes tags while their type is 8, 9 or 18 and their block lies in
// the file; a tag whose data runs past the end is the last one taken.
// The last tag's timestamp, by the size the file's last four bytes give
// it, or when that does not lead to a tag inside the file, by the walk.
int64_t ReadFlvLastTagTime(const FlvByteSource& source, uint64_t firstTag);
int64_t WalkFlvTagsForLastTime(const FlvByteSource& source, uint64_t firstTag);
// Look at no more than the first 11 tags.
void FindFlvVideoTag(const FlvByteSource& source, uint64_t firstTag, FlvMediaInfo& info);
void FindFlvAudioTag(const FlvByteSource& source, uint64_t firstTag, FlvMediaInfo& info);

FlvMediaInfo ReadFlvMediaInfo(const FlvByteSource& source);
// From a file: false when it cannot be opened or read (errno set); the
// record is then as far as it was read.
bool ReadFlvMediaInfo(const std::string& path, FlvMediaInfo& info);
// An ISO media file's facts here are its length alone.
bool GetVideoFileLength(const std::string& path, FlvMediaInfo& info);

} // namespace kvx
