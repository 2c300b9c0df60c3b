/*
 * Tells videos first by name and then by content. The probe opens the file, makes sure it is a
 * regular one, reads up to 20 bytes and compares them with two signatures.
 */
#include "explorer/core/video_file_probe.h"

#include "appcore/text_case.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx {

bool IsVideoFileName(std::string_view name)
{
    if (name.size() < 4) return false;
    const std::string_view extension = name.substr(name.size() - 4);
    return EqualsIgnoringCase(extension, ".flv") || EqualsIgnoringCase(extension, ".f4v");
}

VideoFileKind ProbeVideoFileType(const std::string& path)
{
    // Not blocking, so that a FIFO with a video's name cannot stall the window.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return VideoFileKind::ReadError;
    struct stat st {};
    // A folder, pipe or device gets EINVAL, so that ReadError comes with an errno here too.
    const int statError = fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EINVAL);
    if (statError != 0) {
        close(fd);
        errno = statError;
        return VideoFileKind::ReadError;
    }
    uint8_t head[20] = {};
    // A short file gives fewer bytes; the size checks below keep the zeroed rest from being
    // judged.
    const ssize_t got = pread(fd, head, sizeof head, 0);
    const int error = errno;
    close(fd);
    if (got < 0) {
        errno = error;
        return VideoFileKind::ReadError;
    }
    const size_t size = size_t(got);
    // Bytes 5 to 8 are the header's length, high byte first; the flags in byte 4 are not looked
    // at.
    if (size >= 9 && std::memcmp(head, "FLV", 3) == 0 && head[3] == 1 && head[5] == 0 && head[6] == 0 &&
        head[7] == 0 && head[8] == 9)
        return VideoFileKind::Flv;
    if (size >= 8)
        for (const char* box : {"ftyp", "mdat", "moov"})
            if (std::memcmp(head + 4, box, 4) == 0) return VideoFileKind::Mp4;
    return VideoFileKind::None;
}

} // namespace kvx
