// The files an export wrote, for the XFL tests.
#pragma once

#include "support/fixtures.h"
#include "xfl/xfl_document_entries.h"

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

// The folder's files and sub-folders held in memory, as the zipped export
// holds its document.
inline XflDocumentEntries HeldFolder(const std::filesystem::path& folder)
{
    XflDocumentEntries held;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::filesystem::path relative = entry.path().lexically_relative(folder);
        if (entry.is_directory())
            held.AddFolder(relative);
        else if (entry.is_regular_file())
            held.AddFile(relative, ReadText(entry.path()));
    }
    return held;
}

} // namespace test

} // namespace kvx
