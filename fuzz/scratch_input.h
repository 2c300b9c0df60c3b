// The movie readers read files: each input goes into one scratch file, made
// once per process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Writes the input into the scratch file and returns its path.
inline const std::string& WriteScratchInput(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        char name[] = "/tmp/korvex-fuzz-XXXXXX.swf";
        const int fd = mkstemps(name, 4);
        if (fd < 0) std::abort();
        close(fd);
        return std::string(name);
    }();
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
    return path;
}
