// One line per size of a case that is run at n, 2n, 4n, 8n: processor time
// (best of three runs), the peak memory it added and the bytes it wrote, each
// with its ratio to the size before (a linear cost doubles).
#pragma once

#include "bench/peak_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>

namespace kvx {

namespace bench {

class Growth {
public:
    explicit Growth(const char* name) : name_(name) {}

    // `run` does the work once and answers the bytes it wrote.
    void Measure(size_t n, const std::function<uint64_t()>& run)
    {
        double best = 1e30;
        uint64_t peak = 0, bytes = 0;
        for (int i = 0; i < 3; ++i) {
            // The memory freed before goes back first: held by the allocator
            // it would take in this case's peak unseen, and the figure would
            // depend on the cases run before.
            malloc_trim(0);
            ResetPeakMemory();
            const uint64_t before = PeakMemory();
            const std::clock_t start = std::clock();
            bytes = run();
            best = std::min(best, 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC);
            const uint64_t after = PeakMemory();
            peak = std::max(peak, after > before ? after - before : 0);
        }
        const double mib = double(peak) / (1 << 20);
        std::printf("%-28s n=%6zu  cpu %9.1f ms (%5.2fx)  peak +%7.1f MiB (%5.2fx)  out %11llu bytes (%5.2fx)\n", name_, n,
                    best, last_ms_ > 0 ? best / last_ms_ : 0.0, mib, last_mib_ > 0 ? mib / last_mib_ : 0.0,
                    static_cast<unsigned long long>(bytes), last_bytes_ ? double(bytes) / double(last_bytes_) : 0.0);
        std::fflush(stdout);
        last_ms_ = best;
        last_mib_ = mib;
        last_bytes_ = bytes;
    }

private:
    const char* name_;
    double last_ms_ = 0;
    double last_mib_ = 0;
    uint64_t last_bytes_ = 0;
};

} // namespace bench

} // namespace kvx
