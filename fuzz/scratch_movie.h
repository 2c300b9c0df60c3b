// The parser reads files: each fuzz input is written to one scratch file
// per process, made once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {

// The path of the scratch file, which now holds the bytes.
inline const std::string& WriteScratchMovie(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        char name[] = "/tmp/korvex-fuzz-movie-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        return std::string(name);
    }();
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || (size > 0 && std::fwrite(data, 1, size, out) != size)) std::abort();
    std::fclose(out);
    return path;
}

} // namespace fuzz
