/*
 * Starts a program with posix_spawn and follows it by polling. The constructor builds the
 * environment and argument lists and sets pid_; Running reaps the child once it has ended and
 * keeps its result in status_. Signal, WaitFor and the destructor go through Running, so none of
 * them signals a pid that this object has already reaped. WaitUntil is a separate poll for
 * conditions of the caller's own.
 */
#include "child_process.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace kvx {

namespace test {

namespace {

// A normal exit gives its code, a death by signal 128 plus the signal number: SIGKILL gives 128 +
// 9 = 137.
int StatusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args, const Environment& env,
                           const std::filesystem::path& outputFile, const std::filesystem::path& workingFolder)
{
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [key, value] : env) replaced = replaced || key == name;
        // An overridden variable is left out here and appended below, so the inherited value
        // cannot hide the new one.
        if (!replaced) variables.push_back(entry);
    }
    for (const auto& [key, value] : env) variables.push_back(key + "=" + value);
    std::vector<char*> envp;
    // These pointers lead into the strings of `variables`, which must not grow or change before
    // the spawn.
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStore;
    argStore.push_back(program);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open of descriptor 1, since the actions run in order; standard error then
    // shares that file and its position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    if (Running()) {
        kill(pid_, SIGKILL);
        // Reaps the killed child, which would otherwise stay a zombie.
        WaitFor(std::chrono::seconds(10));
    }
}

bool ChildProcess::Running()
{
    if (pid_ <= 0 || status_) return false;
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = StatusOf(raw);
        return false;
    }
    return true;
}

void ChildProcess::Signal(int signal)
{
    if (Running()) kill(pid_, signal);
}

std::optional<int> ChildProcess::WaitFor(std::chrono::milliseconds timeout)
{
    // The helpers a test asks (xwininfo, xprop, xdotool) end within a few
    // milliseconds: look again soon, then less and less often.
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::chrono::milliseconds pause(1);
    while (Running() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    return status_;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        // The deadline is checked after the condition, which therefore runs at least once even
        // with a timeout of 0.
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace test

} // namespace kvx
