#include "appcore/video_file.h"

#include "appcore/text_case.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx {

namespace {

constexpr uint8_t kAudioTag = 8;
constexpr uint8_t kVideoTag = 9;
constexpr uint8_t kScriptTag = 18;
// The first tags hold a stream's first tag in any file a player writes.
constexpr int kTagsLookedAt = 11;
constexpr int kWholeFile = -1;

bool IsFlvTagType(uint8_t type) { return type == kAudioTag || type == kVideoTag || type == kScriptTag; }

uint32_t BigEndian(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

struct FlvTag {
    FlvTagHeader header;
    std::optional<uint8_t> firstByte;  // none for a tag without data in the file
};

// Visits the tags from `at` while their blocks lie in the file and their
// types are the FLV's, at most `limit` of them (kWholeFile: all); `visit`
// returns false to stop. Each step moves on by at least a block, so the
// walk ends at the file's end whatever the sizes say.
template <typename Visit>
void WalkFlvTags(const FlvByteSource& source, uint64_t at, int limit, Visit visit)
{
    for (int count = 0; limit == kWholeFile || count < limit; ++count) {
        if (at > source.length || source.length - at < FlvTagHeader::kSize) return;
        uint8_t bytes[FlvTagHeader::kSize];
        if (!source.read(at, bytes, sizeof bytes)) return;
        FlvTag tag{ParseFlvTagHeader(bytes), std::nullopt};
        if (!IsFlvTagType(tag.header.type)) return;
        const uint64_t data = at + FlvTagHeader::kSize;
        uint8_t first = 0;
        if (tag.header.dataSize > 0 && data < source.length && source.read(data, &first, 1)) tag.firstByte = first;
        if (!visit(tag)) return;
        at = data + tag.header.dataSize;
    }
}

// A regular file read at offsets; a failed read marks the file bad (errno set).
class OpenedFile {
public:
    explicit OpenedFile(const std::string& path)
        // Not blocking, so that a FIFO with a video's name cannot stall the window.
        : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
        struct stat st {};
        if (fd_ < 0) Fail(errno);
        else if (fstat(fd_, &st) != 0) Fail(errno);
        else if (!S_ISREG(st.st_mode)) Fail(EINVAL);
        if (!Ok()) return;
        length_ = uint64_t(st.st_size);
    }
    ~OpenedFile()
    {
        if (fd_ >= 0) close(fd_);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    bool Ok() const { return error_ == 0; }
    FlvByteSource Source()
    {
        return {length_, [this](uint64_t offset, void* out, size_t size) {
                    if (!Ok()) return false;
                    const ssize_t got = pread(fd_, out, size, off_t(offset));
                    if (got < 0) Fail(errno);
                    return got == ssize_t(size);
                }};
    }

private:
    void Fail(int error)
    {
        error_ = error;
        errno = error;
    }

    int fd_ = -1;
    int error_ = 0;
    uint64_t length_ = 0;
};

} // namespace

bool IsVideoFileName(std::string_view name)
{
    if (name.size() < 4) return false;
    const std::string_view extension = name.substr(name.size() - 4);
    return EqualsIgnoringCase(extension, ".flv") || EqualsIgnoringCase(extension, ".f4v");
}

VideoFileKind ProbeVideoFileType(const std::string& path)
{
    OpenedFile file(path);
    if (!file.Ok()) return VideoFileKind::ReadError;
    const FlvByteSource source = file.Source();
    // A shorter file is read with its missing bytes as zeros.
    uint8_t head[20] = {};
    const size_t size = size_t(std::min<uint64_t>(source.length, sizeof head));
    source.read(0, head, size);
    if (!file.Ok()) return VideoFileKind::ReadError;
    if (std::memcmp(head, "FLV", 3) == 0 && head[3] == 1 && BigEndian(head + 5, 4) == 9) return VideoFileKind::Flv;
    for (const char* box : {"ftyp", "mdat", "moov"})
        if (std::memcmp(head + 4, box, 4) == 0) return VideoFileKind::Mp4;
    return VideoFileKind::None;
}

FlvTagHeader ParseFlvTagHeader(const uint8_t (&bytes)[FlvTagHeader::kSize])
{
    FlvTagHeader header;
    header.previousTagSize = BigEndian(bytes, 4);
    header.type = bytes[4];
    header.dataSize = BigEndian(bytes + 5, 3);
    header.timestamp = BigEndian(bytes + 8, 3);
    return header;
}

int64_t WalkFlvTagsForLastTime(const FlvByteSource& source, uint64_t firstTag)
{
    int64_t last = -1;
    WalkFlvTags(source, firstTag, kWholeFile, [&last](const FlvTag& tag) {
        last = tag.header.timestamp;
        return true;
    });
    return last;
}

int64_t ReadFlvLastTagTime(const FlvByteSource& source, uint64_t firstTag)
{
    uint8_t sizeBytes[4];
    if (source.length >= sizeof sizeBytes && source.read(source.length - sizeof sizeBytes, sizeBytes, sizeof sizeBytes)) {
        // The last four bytes are the size of the tag before them; its
        // block starts with the four bytes of the size before it.
        const uint64_t lastSize = BigEndian(sizeBytes, 4);
        const uint64_t back = lastSize + 2 * sizeof sizeBytes;
        if (back <= source.length && source.length - back >= firstTag &&
            source.length - back + FlvTagHeader::kSize <= source.length) {
            uint8_t bytes[FlvTagHeader::kSize];
            if (source.read(source.length - back, bytes, sizeof bytes)) {
                const FlvTagHeader header = ParseFlvTagHeader(bytes);
                if (IsFlvTagType(header.type)) return header.timestamp;
            }
        }
    }
    // A size that leads outside the tags (a cut or damaged tail): every tag
    // is read instead.
    return WalkFlvTagsForLastTime(source, firstTag);
}

void FindFlvVideoTag(const FlvByteSource& source, uint64_t firstTag, FlvMediaInfo& info)
{
    WalkFlvTags(source, firstTag, kTagsLookedAt, [&info](const FlvTag& tag) {
        if (tag.header.type != kVideoTag || !tag.firstByte) return true;
        info.hasVideo = true;
        info.videoCodecId = *tag.firstByte & 0x0F;
        return false;
    });
}

void FindFlvAudioTag(const FlvByteSource& source, uint64_t firstTag, FlvMediaInfo& info)
{
    WalkFlvTags(source, firstTag, kTagsLookedAt, [&info](const FlvTag& tag) {
        if (tag.header.type != kAudioTag || !tag.firstByte) return true;
        const uint8_t first = *tag.firstByte;
        info.hasAudio = true;
        info.soundFormat = first >> 4;
        info.soundType = first & 1;
        info.soundRateIndex = (first >> 2) & 3;
        info.sampleSize = (first & 2) ? 16 : 8;
        return false;
    });
}

FlvMediaInfo ReadFlvMediaInfo(const FlvByteSource& source)
{
    FlvMediaInfo info;
    info.fileLength = source.length;
    uint8_t header[9];
    if (source.length < sizeof header || !source.read(0, header, sizeof header)) return info;
    std::memcpy(info.signature, header, sizeof info.signature);
    info.version = header[3];
    const uint64_t firstTag = BigEndian(header + 5, 4);
    info.duration = ReadFlvLastTagTime(source, firstTag);
    FindFlvVideoTag(source, firstTag, info);
    FindFlvAudioTag(source, firstTag, info);
    return info;
}

bool ReadFlvMediaInfo(const std::string& path, FlvMediaInfo& info)
{
    info = {};
    OpenedFile file(path);
    if (!file.Ok()) return false;
    info = ReadFlvMediaInfo(file.Source());
    return file.Ok();
}

bool GetVideoFileLength(const std::string& path, FlvMediaInfo& info)
{
    info = {};
    OpenedFile file(path);
    if (!file.Ok()) return false;
    info.fileLength = file.Source().length;
    return true;
}

} // namespace kvx
