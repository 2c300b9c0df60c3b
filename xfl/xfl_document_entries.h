// The files and folders of an XFL document folder held in memory, by their
// paths inside it, for the zipped document: the archive is packed from
// them without a file of the folder written or read back.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace kvx {

class XflDocumentEntries {
public:
    struct Entry {
        bool folder = false;
        std::string bytes;
    };
    // Ordered as a walk of the folder meets them with each folder's names
    // sorted: a folder before what it holds, names compared part by part.
    using Entries = std::map<std::filesystem::path, Entry>;

    // The folder and the folders above it inside the document folder.
    void AddFolder(const std::filesystem::path& relative);
    // A file in its folder (made when missing); a second file at the same
    // path replaces the first, as writing it again would.
    void AddFile(const std::filesystem::path& relative, std::string_view bytes);
    const Entries& All() const { return entries_; }

private:
    Entries entries_;
};

} // namespace kvx
