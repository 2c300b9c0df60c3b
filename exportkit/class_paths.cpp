/*
 * Splits dotted names into path parts and cleans each part by itself, so dots make folders while
 * separators inside a part cannot.
 */
#include "exportkit/class_paths.h"

#include "util/path_name.h"

#include <algorithm>

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".as";

// The backslash is replaced here, ahead of the general sanitiser.
std::string SafePart(std::string_view name, size_t maxBytes = kMaxNameBytes)
{
    std::string part(name);
    std::replace(part.begin(), part.end(), '\\', '_');
    return SafePathComponent(part, maxBytes);
}

} // namespace

fs::path SafeClassFilePath(std::string_view package, std::string_view shortName)
{
    fs::path path;
    // "a.b" gives a, then b, and ends with start at 4. The <= lets "a." yield its empty last part
    // too; the empty test spares a class without a package a folder of its own.
    for (size_t start = 0; !package.empty() && start <= package.size();) {
        const size_t dot = std::min(package.find('.', start), package.size());
        path /= SafePart(package.substr(start, dot - start));
        start = dot + 1;
    }
    // Leaves three bytes for the ".as" that WriteClassFile appends.
    return path / SafePart(shortName, kMaxNameBytes - kExtension.size());
}

fs::path SafeRelativePathFromClassName(std::string_view dottedName)
{
    const size_t dot = dottedName.rfind('.');
    if (dot == std::string_view::npos) return SafeClassFilePath({}, dottedName);
    return SafeClassFilePath(dottedName.substr(0, dot), dottedName.substr(dot + 1));
}

std::string ClassProjectEntry(const fs::path& relative)
{
    std::string entry = ".";
    for (const fs::path& part : relative) entry += "\\" + part.string();
    return entry;
}

} // namespace kvx
