/*
 * Checks names and paths, splits paths, and finds free file names. The splitting works on the text
 * alone; only the search for a free name asks the file system. That search first strips an old
 * number, so numbered names do not pile up suffixes.
 */
#include "appcore/paths.h"

#include "appcore/app_folders.h"

#include <algorithm>
#include <climits>
#include <filesystem>

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWindowsReserved = "\\/:*?\"<>|";

// Without the cast, bytes of UTF-8 letters would be negative where char is signed and count as
// controls.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Where the extension of the last element starts ("." included), or the end
// of the path; a leading dot names a hidden file, not an extension.
size_t ExtensionStart(std::string_view path)
{
    const size_t slash = path.rfind('/');
    const size_t element = slash == std::string_view::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // In "/a.b/clip" the last dot lies before the last element, so there is no extension.
    return dot != std::string_view::npos && dot > element ? dot : path.size();
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    // symlink_status does not follow the link, so a dangling link still occupies its name.
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

bool IsValidFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '\0' || kWindowsReserved.find(c) != std::string_view::npos; });
}

bool IsValidPath(std::string_view path)
{
    return !path.empty() && path[0] == '/' && std::none_of(path.begin(), path.end(), IsControl);
}

std::string GetApplicationFolder() { return DataFolder(); }

std::string GetFolderFromPath(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    // A slash at the very start is the root and is kept.
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string GetFileNameFromPath(std::string_view path)
{
    // Trailing slashes are skipped to find the element but stay in the result. A path of slashes
    // alone comes back whole.
    const size_t last = path.find_last_not_of('/');
    if (last == std::string_view::npos) return std::string(path);
    const size_t slash = path.rfind('/', last);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string StripNumberSuffix(std::string_view path)
{
    const size_t extension = ExtensionStart(path);
    const std::string_view stem = path.substr(0, extension);
    // The shortest absolute path with a number is "/a[1]", five characters.
    if (stem.size() <= 4 || stem.back() != ']') return std::string(path);
    const size_t open = stem.rfind('[');
    // At least one digit must stand between the brackets: "/x/clip[]" has its bracket at 7 and
    // size 9, and 7 + 3 is more than 9.
    if (open == std::string_view::npos || open < 1 || open + 3 > stem.size()) return std::string(path);
    const std::string_view number = stem.substr(open + 1, stem.size() - open - 2);
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::string(path);
    return std::string(stem.substr(0, open)).append(path.substr(extension));
}

std::string MakeNumberedName(std::string_view path)
{
    if (!Exists(std::string(path))) return std::string(path);
    // If "/x/clip[3].swf" is taken, the search starts again at "/x/clip[1].swf".
    const std::string stripped = StripNumberSuffix(path);
    const size_t extension = ExtensionStart(stripped);
    const std::string name = stripped.substr(0, extension);
    const std::string suffix = stripped.substr(extension);
    for (int n = 1; n < INT_MAX; ++n) {
        std::string numbered = name + "[" + std::to_string(n) + "]" + suffix;
        if (!Exists(numbered)) return numbered;
    }
    return {};
}

} // namespace kvx
