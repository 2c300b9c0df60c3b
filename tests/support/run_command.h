// Runs a program and collects what it printed, for tests of command-line tools.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

namespace test {

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args` (no shell), waits for it and returns its output.
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args);

// Runs every command in one `program batch` process (korvex-cli's batch
// command: the program starts once, not once per command) and returns what
// each printed and its status, as RunCommand would have. A batch that does
// not end cleanly (a crash, a leak reported at its exit) fails the test; the
// command it died in gets its error output and the batch's status, the ones
// after it the status -1.
std::vector<CommandResult> RunBatch(const std::string& program, const std::vector<std::vector<std::string>>& commands);

// The program's path in /usr/bin or /usr/local/bin, or empty when it is not installed.
std::filesystem::path InstalledProgram(const char* name);

// Chromium's arguments for a headless run with its profile in `folder`;
// add what to do (--dump-dom, --screenshot=...) and the page.
std::vector<std::string> HeadlessChromiumArgs(const std::filesystem::path& folder);

// Headless Chromium's screenshot of `page` in a window of the size, its
// profile in `folder`.
CommandResult ChromiumScreenshot(const std::filesystem::path& chromium, const std::filesystem::path& folder,
                                 const std::filesystem::path& page, const std::filesystem::path& picture, int width,
                                 int height);

} // namespace test

} // namespace kvx
