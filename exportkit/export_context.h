// What every movie export driver is given: where progress goes, the flags
// another thread may set while it runs, the prompts and hooks of the program
// around it, the folders and texts it puts into its output, and the clock,
// so that dates in the output can be tested. Defaults suit a headless run.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace kvx {

class OverwritePrompt;

struct ExportContext {
    ExportContext();
    ExportContext(const ExportContext&) = delete;
    ExportContext& operator=(const ExportContext&) = delete;

    // (stage, value): stage 0 opens a display whose range is the value,
    // 1 sets the position, 2 closes it. None by default.
    std::function<void(int stage, int value)> progress;
    // Set by the owner to abandon the export; checked at the driver's fixed points.
    std::atomic<bool> cancel{false};
    // Set by a batch's Cancel button: the loop running ends, the export goes on.
    std::atomic<bool> stop{false};
    // Asked before an existing file is replaced; null overwrites.
    OverwritePrompt* overwritePrompt = nullptr;
    // Called inside long loops so that a window on the same thread stays painted.
    std::function<void()> keepAlive;
    // The program's data folder ("sprite.js", templates).
    std::string dataFolder;
    // Fields separated by ","; the last ends with ".". The first is the product's web address.
    std::string productText;
    // The user's local data folder ($XDG_DATA_HOME); empty when unknown.
    std::string localDataFolder;
    // Seconds since 1970; time(nullptr) by default.
    std::function<std::time_t()> now;
    // The local time of a moment with its offset (tm_gmtoff); localtime_r by default.
    std::function<std::tm(std::time_t)> localTime;
    // Where one-line summaries go; standard output by default.
    std::function<void(std::string_view line)> summary;

    void Progress(int stage, int value) const;
    // The local wall-clock time counted in seconds from 1970 (the FLA
    // streams' timestamps are local): now plus the local offset from UTC.
    int64_t LocalUnixTime() const;
    void KeepAlive() const;
    bool Cancelled() const { return cancel.load(); }
    bool StopRequested() const { return stop.load(); }
};

} // namespace kvx
