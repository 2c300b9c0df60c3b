#include "appcore/program_restart.h"

#include <spawn.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <sys/types.h>

extern char** environ;

namespace kvx {

namespace {

std::atomic<bool> g_restartRequested{false};

} // namespace

void RequestRestart() { g_restartRequested = true; }

bool IsRestartRequested() { return g_restartRequested; }

bool StartProgramAgain(const char* programName)
{
    // The file this process runs, even when its folder is not on the PATH or
    // the name it was started by is relative to another working folder.
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    char* const argv[] = {const_cast<char*>(programName), nullptr};
    pid_t child = 0;
    return posix_spawn(&child, path, nullptr, nullptr, argv, environ) == 0;
}

} // namespace kvx
