// Starts a program in the background, for tests that talk to it while it
// runs (a window to look at, a signal to send) and then wait for its end.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <sys/types.h>

namespace kvx {

namespace test {

class ChildProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Runs `program` with `args` (no shell); `env` is added to the test's own
    // environment; standard output and error go to `outputFile`. The program
    // runs in `workingFolder` when one is given, else in the test's.
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const Environment& env,
                 const std::filesystem::path& outputFile, const std::filesystem::path& workingFolder = {});
    // Kills the program when it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    bool Running();
    void Signal(int signal);
    // The exit status (128 + signal when killed), or nothing after `timeout`.
    std::optional<int> WaitFor(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Polls `condition` until it holds or `timeout` has passed.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

} // namespace test

} // namespace kvx
