// Saving a modified movie, without the windows: when the save commands are
// enabled, the rebuilt movie ("~replace_<n>.swf", made once per set of
// pending replacements and kept in the root's pending-edit entry) and the
// atomic replacement of the target file by it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kvx {

class CResourceTree;

// Save and Discard: there are pending replacements and the opened file exists.
bool CanSaveModifications(const CResourceTree& tree, bool openFileExists);
// Save as: the tree has items, the root is no video file, and the opened file exists.
bool CanSaveAs(const CResourceTree& tree, bool openFileExists);

struct RebuiltMovie {
    bool ok = false;
    // The movie to copy from: the rebuilt one, or the opened file itself
    // when nothing is pending.
    std::string path;
    int32_t code = 0;    // ApplyReplacements' result on failure
    std::string error;   // which file and why
};

// Makes the rebuilt movie from every pending replacement, unless `reuseKept`
// and the root's entry holds one already, and keeps it there. Built whenever
// replacements are pending, also when the root has no entry yet.
RebuiltMovie PrepareRebuiltMovie(CResourceTree& tree, bool reuseKept = true);

class MovieFileReplacer {
public:
    // Told the path of the written, synced copy before it replaces the
    // target; false keeps the target as it was. The default reads the copy
    // back as a movie.
    using Verify = std::function<bool(const std::string& writtenPath)>;

    MovieFileReplacer();
    // Replaces `target` by a copy of `source`: a sibling file is written,
    // synced and renamed over it, keeping the target's mode, so a full disk
    // never leaves half a movie. False with the system's error text.
    bool Replace(const std::string& source, const std::string& target, std::string& error) const;

    Verify verify;
};

} // namespace kvx
