// korvex-cli batch DIR COMMAND [ARG]... [";" COMMAND [ARG]...]...: runs the
// commands one after another in this one process, each as korvex-cli would
// run it alone: what the n-th command prints goes to DIR/<n>.out and
// DIR/<n>.err (n counts from 1; DIR is made when missing), and when it ends
// the line
//
//   <n> <exit status>
//
// goes to standard output at once, so a runner can watch each command's
// time. A runner of many commands (movie-run, the tests) so starts the
// program once, not once per command; and the ActionScript 3 class texts
// one command decompiled (plain "scripts", "as3", the movie exports) serve
// the commands after it on a block of the same bytes. In a build with
// LeakSanitizer the leaks of every command are reported once, at the batch's
// end, in its own error output (a check after each command walked the whole
// heap each time: a fifth of a sanitizer batch's time); a runner that sees
// such a report runs the commands again one by one to name the command that
// leaked.
//
// The exit status is 0 once every command ran, 1 when DIR cannot be written,
// 2 for wrong usage (an empty command, or "batch" inside a batch).
#include "commands.h"

#include "exportkit/class_text_memo.h"

#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KVX_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVX_LEAK_CHECK 1
#endif
#endif

namespace kvx {

namespace cli {

namespace {

constexpr const char* kBatchUsage = "batch DIR COMMAND [ARG]... [\";\" COMMAND [ARG]...]...";

// The commands between the ";" separators; none when one is empty.
std::vector<Args> SplitCommands(Args::const_iterator begin, Args::const_iterator end)
{
    std::vector<Args> commands(1);
    for (auto it = begin; it != end; ++it) {
        if (*it == ";")
            commands.emplace_back();
        else
            commands.back().push_back(*it);
    }
    for (const Args& command : commands)
        if (command.empty() || command.front() == "batch") return {};
    return commands;
}

// Standard output and error output point at the command's own files while
// it runs, then back at the batch's.
class CommandOutput {
public:
    CommandOutput() : out_(dup(STDOUT_FILENO)), err_(dup(STDERR_FILENO)) {}
    ~CommandOutput()
    {
        close(out_);
        close(err_);
    }
    CommandOutput(const CommandOutput&) = delete;
    CommandOutput& operator=(const CommandOutput&) = delete;

    bool Redirect(const std::filesystem::path& out, const std::filesystem::path& err)
    {
        const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool ok = outFile >= 0 && errFile >= 0 && std::fflush(stdout) == 0 && std::fflush(stderr) == 0 &&
                        dup2(outFile, STDOUT_FILENO) >= 0 && dup2(errFile, STDERR_FILENO) >= 0;
        if (outFile >= 0) close(outFile);
        if (errFile >= 0) close(errFile);
        std::clearerr(stdout);
        return ok;
    }

    void Restore()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(out_, STDOUT_FILENO);
        dup2(err_, STDERR_FILENO);
        std::clearerr(stdout);
    }

private:
    int out_;
    int err_;
};

} // namespace

#ifdef KVX_LEAK_CHECK
// Fontconfig keeps parts of its patterns behind encoded offsets, which the
// leak check at the end cannot follow; the program's own objects are still
// checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

int RunBatch(const Args& args)
{
    if (args.size() < 2) return FailUsage(kBatchUsage);
    const std::vector<Args> commands = SplitCommands(args.begin() + 1, args.end());
    if (commands.empty()) return FailUsage(kBatchUsage);
    const std::filesystem::path folder = args[0];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) return FailInput(args[0], "cannot create the folder");

    CommandOutput output;
    // The commands on one movie (scripts, as3, the movie exports) decompile
    // each class once between them.
    const kvx::ClassTextMemo memo;
    for (size_t n = 1; n <= commands.size(); ++n) {
        const Args& command = commands[n - 1];
        const std::string name = std::to_string(n);
        if (!output.Redirect(folder / (name + ".out"), folder / (name + ".err"))) {
            output.Restore();
            return FailInput(args[0], "cannot write the output of command " + name);
        }
        const Command run = FindCommand(command.front());
        const int status = run ? RunCommand(run, Args(command.begin() + 1, command.end())) : Usage();
        output.Restore();
        std::printf("%zu %d\n", n, status);
        std::fflush(stdout);
    }
    return kOk;
}

} // namespace cli

} // namespace kvx
