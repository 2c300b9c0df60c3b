// The parser reads files: each fuzz input is written to one scratch file
// per process, made once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace kvx {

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

// A scratch file for what a target writes, made once per process. Writes
// are synced before they replace a file: in memory, where there is such a
// folder, that costs nothing.
inline const std::string& ScratchOutput()
{
    static const std::string path = [] {
        for (const char* folder : {"/dev/shm", "/tmp"}) {
            std::string name = std::string(folder) + "/korvex-fuzz-out-XXXXXX";
            const int fd = mkstemp(name.data());
            if (fd < 0) continue;
            close(fd);
            return name;
        }
        std::abort();
    }();
    return path;
}

} // namespace fuzz

} // namespace kvx
