#include "appcore/app_folders.h"

#include "appcore/app_identity.h"
#include "app_build_config.h"
#include "util/path_name.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace kvx {

namespace fs = std::filesystem;

namespace {

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are invalid and ignored), else the default below the home folder.
std::string XdgFolder(const char* variable, const char* homeRelative)
{
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    return HomeFolder() + "/" + homeRelative;
}

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

} // namespace

std::string ExecutableFolder()
{
    const std::string exe = GetModuleFilePath();
    return exe.empty() ? std::string(".") : fs::path(exe).parent_path().string();
}

std::string DataFolder()
{
    if (const char* value = std::getenv("KORVEX_DATA_DIR"); value && *value) return value;
    const fs::path beside = fs::path(ExecutableFolder()) / ".." / "share" / "korvex";
    if (IsFolder(beside.string())) return beside.lexically_normal().string();
    if (IsFolder(KORVEX_BUILD_DATA_DIR)) return KORVEX_BUILD_DATA_DIR;
    return KORVEX_INSTALL_DATA_DIR;
}

std::string ConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config") + "/" + kCompanyName; }

std::string StateFolder() { return XdgFolder("XDG_STATE_HOME", ".local/state") + "/korvex"; }

std::string LocalDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string ProfilePath() { return ConfigFolder() + "/" + SafePathComponent(BuildAppTitle()) + ".ini"; }

std::string GetModuleFilePath()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string GetModulePathTrimmed() { return kvx::ExecutableFolder() + "/"; }

} // namespace kvx
