// Files replaced together. While a batch is open on a thread, WriteBufferToFile,
// WritePiecesToFile and WriteStringToFile write each regular file to a temporary beside it;
// Commit makes the temporaries that replace old files durable, syncing only
// those files, and only then renames them over their targets (and syncs their
// folders). The disk starts writing each replacement as soon as it is written,
// so a re-export of thousands of files does not wait for each file in turn,
// and an old file is still never replaced by a partial one. A batch that saw a
// failed write, or that is closed without a commit, removes its temporaries
// and leaves every old file as it was.
//
// Until the commit the new files are not under their names: code that reads
// back what it wrote commits first.
#pragma once

#include "util/file_io.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

struct stat;

namespace kvx {

class FileReplaceBatch {
public:
    // Opens the batch on the calling thread; it closes on Commit or when it goes.
    FileReplaceBatch();
    ~FileReplaceBatch();
    FileReplaceBatch(const FileReplaceBatch&) = delete;
    FileReplaceBatch& operator=(const FileReplaceBatch&) = delete;

    // The innermost batch open on this thread, or null.
    static FileReplaceBatch* Current();
    // The bytes of the file as written: its temporary while a batch open on
    // this thread holds it, else the file itself; 0 when there is neither.
    static uint64_t WrittenSize(const std::filesystem::path& path);

    // Writes the temporary of a regular file; `kept` is the file it replaces
    // (null for a new one), whose mode the new file keeps. A second write
    // to one target replaces the first. False when the temporary could not be
    // written; the batch then commits nothing.
    bool Add(const std::filesystem::path& target, const struct stat* kept, FilePieces pieces);

    // Syncs, then renames every temporary over its target, and closes the
    // batch. False, with no file replaced, after a failed write or sync;
    // false too when a rename fails (the other files are replaced).
    bool Commit();

private:
    struct Pending {
        std::string temp;
        std::string target;
        bool replaces = false;
    };

    bool SyncReplacements() const;
    void SyncReplacedFolders() const;
    void Close();
    void Discard();

    std::vector<Pending> pending_;
    std::unordered_map<std::string, size_t> byTarget_;
    bool failed_ = false;
    bool open_ = true;
    FileReplaceBatch* outer_;
};

} // namespace kvx
