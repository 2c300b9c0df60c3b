// The files an export wrote, for the XFL tests.
#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

namespace kvx {

namespace test {

// Every regular file below the folder, relative to it, sorted.
inline std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder));
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace test

} // namespace kvx
