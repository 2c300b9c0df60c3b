// Peak resident memory of the benchmark process.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace kvx {

namespace bench {

// Starts a new peak from the memory in use now.
inline void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Bytes, the most in use since ResetPeakMemory (or since start).
inline uint64_t PeakMemory()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

} // namespace bench

} // namespace kvx
