/*
 * Runs other programs and collects what they print and how they end. RunCommand starts one process
 * and waits for it; RunBatch and ChromiumScreenshot build argument lists and go through it.
 * RunBatch hands many commands to a single process, which leaves each command's output in files of
 * a scratch folder and reports the exit codes on its standard output.
 */
#include "run_command.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kvx {

namespace test {

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args)
{
    CommandResult result;
    int outPipe[2], errPipe[2];
    // Close-on-exec keeps the pipe ends themselves out of the child; the copies that dup2 makes on
    // 1 and 2 don't inherit the flag and stay open.
    if (pipe2(outPipe, O_CLOEXEC) != 0) return result;
    if (pipe2(errPipe, O_CLOEXEC) != 0) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write ends, or the reads below would never see the end of the
    // output.
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned == 0) {
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        std::string* sinks[2] = {&result.out, &result.err};
        int open = 2;
        char buffer[65536];
        // Both pipes are read as data comes: reading one to its end first could block for ever
        // once the child fills the other.
        while (open > 0 && poll(fds, 2, -1) > 0) {
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<size_t>(n));
                } else {
                    // poll skips negative descriptors, so a finished pipe no longer wakes the
                    // loop.
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A process ended by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives
        // 137.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    return result;
}

std::vector<CommandResult> RunBatch(const std::string& program, const std::vector<std::vector<std::string>>& commands)
{
    ScratchDir dir;
    std::vector<std::string> args = {"batch", dir.path().string()};
    for (const auto& command : commands) {
        if (args.size() > 2) args.push_back(";");
        args.insert(args.end(), command.begin(), command.end());
    }
    const CommandResult batch = RunCommand(program, args);
    EXPECT_EQ(batch.exitCode, 0) << "the batch did not end cleanly:\n" << batch.err;

    std::vector<CommandResult> results(commands.size());
    std::istringstream lines(batch.out);
    size_t done = 0;
    // Each line holds a command's number, from 1, and its exit code. The bound is checked before
    // results[done] is written, and reading stops at the first line that is missing or out of
    // order.
    for (size_t n = 0; done < results.size() && lines >> n >> results[done].exitCode && n == done + 1; ++done) {
        results[done].out = ReadText(dir / (std::to_string(n) + ".out"));
        results[done].err = ReadText(dir / (std::to_string(n) + ".err"));
    }
    if (done < results.size()) {
        // The first command without a line is taken as the one that ended the batch and gets its
        // exit code, replacing what a failed read may have left; later ones never ran and get -1.
        // With three commands and a crash by signal 11 in the second, the codes are the first's
        // own, 139 and -1.
        results[done].exitCode = batch.exitCode;
        results[done].err = ReadText(dir / (std::to_string(done + 1) + ".err")) + batch.err;
        for (size_t i = done + 1; i < results.size(); ++i) results[i].exitCode = -1;
    }
    return results;
}

std::filesystem::path InstalledProgram(const char* name)
{
    for (const char* folder : {"/usr/bin", "/usr/local/bin"})
        if (std::filesystem::exists(std::filesystem::path(folder) / name)) return std::filesystem::path(folder) / name;
    // An empty path says that the program is in neither folder.
    return {};
}

std::vector<std::string> HeadlessChromiumArgs(const std::filesystem::path& folder)
{
    // The profile lies in the caller's folder, so runs with different folders don't share one.
    return {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
            "--user-data-dir=" + (folder / "profile").string(), "--virtual-time-budget=1000"};
}

CommandResult ChromiumScreenshot(const std::filesystem::path& chromium, const std::filesystem::path& folder,
                                 const std::filesystem::path& page, const std::filesystem::path& picture, int width,
                                 int height)
{
    auto args = HeadlessChromiumArgs(folder);
    args.push_back("--window-size=" + std::to_string(width) + "," + std::to_string(height));
    args.push_back("--screenshot=" + picture.string());
    // The path is appended as it is, so page has to be absolute to make a valid file URL.
    args.push_back("file://" + page.string());
    return RunCommand(chromium.string(), args);
}

} // namespace test

} // namespace kvx
