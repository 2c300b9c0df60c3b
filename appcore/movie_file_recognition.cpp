/*
 * Decides from a path whether it names a movie. ClassifyMovieName looks only at the last four
 * characters; IsSwfMovieFile opens the file only for a projector name, and a file that cannot be
 * opened or read is no movie.
 */
#include "appcore/movie_file_recognition.h"

#include "appcore/text_case.h"
#include "swf/parse/projector.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx {

namespace {

bool ProjectorHoldsMovie(const std::string& path)
{
    // Not blocking, so that a FIFO with a projector's name cannot stall a
    // folder scan; only a regular file is read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool movie = false;
    // The type and size come from the open descriptor, so they describe the same file that pread
    // reads. A read of fewer than three bytes counts as failed.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        movie = FindProjectorMovieOffset(uint64_t(st.st_size), [fd](uint64_t offset, uint8_t(&bytes)[3]) {
                    return pread(fd, bytes, 3, off_t(offset)) == 3;
                }).has_value();
    close(fd);
    return movie;
}

} // namespace

MovieNameKind ClassifyMovieName(std::string_view name)
{
    // With fewer than four characters the subtraction below would wrap round and substr would
    // throw.
    if (name.size() <= 3) return MovieNameKind::Other;
    const std::string_view extension = name.substr(name.size() - 4);
    if (EqualsIgnoringCase(extension, ".swf")) return MovieNameKind::Movie;
    if (EqualsIgnoringCase(extension, ".exe")) return MovieNameKind::Projector;
    return MovieNameKind::Other;
}

bool IsSwfMovieFile(std::string_view path)
{
    switch (ClassifyMovieName(path)) {
    case MovieNameKind::Movie: return true;
    case MovieNameKind::Projector:
        // open stops at the first zero character, so a path holding one would open a different
        // name from the one classified.
        return path.find('\0') == std::string_view::npos && ProjectorHoldsMovie(std::string(path));
    case MovieNameKind::Other: return false;
    }
    return false;
}

} // namespace kvx
