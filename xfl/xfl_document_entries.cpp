/*
 * Fills a map keyed by path: adding the file a/b/c marks a and then a/b as folders before it
 * stores the bytes.
 */
#include "xfl/xfl_document_entries.h"

namespace kvx {

void XflDocumentEntries::AddFolder(const std::filesystem::path& relative)
{
    std::filesystem::path folder;
    for (const std::filesystem::path& part : relative) {
        folder /= part;
        entries_[folder].folder = true;
    }
}

void XflDocumentEntries::AddFile(const std::filesystem::path& relative, std::string_view bytes)
{
    AddFolder(relative.parent_path());
    entries_[relative] = {false, std::string(bytes)};
}

} // namespace kvx
