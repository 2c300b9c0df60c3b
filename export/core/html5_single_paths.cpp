/*
 * Derives the page path of a single-movie HTML5 export from the movie's name, making its folder on
 * the way, and lists which output files are already there.
 */
#include "export/core/html5_single_paths.h"

#include "appcore/folder_tree.h"

#include <filesystem>

namespace kvx {

std::string Html5BaseName(const std::string& moviePath)
{
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is taken as the
    // name.
    const std::string name = moviePath.substr(moviePath.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string BuildHtml5TargetPath(const std::string& exportFolder, const std::string& moviePath)
{
    // Stripping every trailing slash turns "/" into an empty string, and the movie folder then
    // becomes "/clip" rather than "//clip".
    std::string folder = exportFolder;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    const std::string base = Html5BaseName(moviePath);
    folder += "/" + base;
    if (!CreateFolderPath(folder)) return {};
    return folder + "/" + base + ".html";
}

std::vector<std::string> ExistingHtml5Files(const std::string& pagePath)
{
    std::vector<std::string> files;
    // With an error code, a path that cannot be examined is left out of the list instead of
    // throwing.
    std::error_code ec;
    const std::string script = std::filesystem::path(pagePath).parent_path().string() + "/sprite.js";
    for (const std::string& file : {pagePath, script})
        if (std::filesystem::exists(file, ec)) files.push_back(file);
    return files;
}

} // namespace kvx
