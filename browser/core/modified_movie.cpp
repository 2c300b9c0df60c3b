/*
 * Decides when saving is possible, builds the movie that holds the pending replacements and copies
 * it over a target file. PrepareRebuiltMovie yields a path, which can then serve as the source for
 * MovieFileReplacer::Replace. The path of the built movie lives in the root's pending-edit entry,
 * which PendingEdits blanks when the set of edits changes, so an empty path there means that a new
 * build is due.
 */
#include "browser/core/modified_movie.h"

#include "appcore/temp_names.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "modify/engine/apply_replacements.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/limits.h"

#include <cerrno>
#include <cstring>
#include <strings.h>

namespace kvx {

namespace {

bool IsVideoFileName(const std::u16string& text)
{
    if (text.size() < 4) return false;
    std::string ending;
    // Units outside ASCII become '?' because cutting them to a char could produce a false match:
    // U+0166 would turn into 'f'.
    for (char16_t unit : std::u16string_view(text).substr(text.size() - 4)) ending += char(unit < 0x80 ? unit : '?');
    return strcasecmp(ending.c_str(), ".flv") == 0 || strcasecmp(ending.c_str(), ".f4v") == 0;
}

bool ParsesAsMovie(const std::string& path)
{
    CMySWFParse movie;
    movie.SetSourcePath(path);
    return movie.ParseFile(path, false);
}

// An errno of 0 means that no system call left a reason; EIO then avoids a text that reports
// success.
std::string SystemErrorText(int error) { return std::strerror(error != 0 ? error : EIO); }

} // namespace

bool CanSaveModifications(const CResourceTree& tree, bool openFileExists)
{
    return tree.pendingEdits.GetCount() != 0 && openFileExists;
}

bool CanSaveAs(const CResourceTree& tree, bool openFileExists)
{
    const TreeItemId root = tree.GetRootItem();
    return root != kNoItem && openFileExists && !IsVideoFileName(tree.GetItemText(root));
}

RebuiltMovie PrepareRebuiltMovie(CResourceTree& tree, bool reuseKept)
{
    RebuiltMovie result;
    PendingEdits& pending = tree.pendingEdits;
    const TreeItemId root = tree.GetRootItem();
    if (pending.GetCount() == 0) {
        result.ok = true;
        result.path = tree.GetCurrentPath();
        return result;
    }
    // Works on a copy, which stays blank when the root has no entry yet; the other values of an
    // existing entry survive the SetAt below.
    EditSWFAndValue entry;
    if (const EditSWFAndValue* kept = pending.Lookup(root)) entry = *kept;
    // The file is looked for as well, since a temporary movie can vanish while its path is still
    // kept.
    if (reuseKept && !entry.tempMovie.empty() && PathExistsAnsi(entry.tempMovie)) {
        result.ok = true;
        result.path = entry.tempMovie;
        return result;
    }
    result.path = MakeUniqueFileName({}, kReplaceTempPrefix, "swf");
    ApplyReport report;
    result.code = result.path.empty() ? ApplyOutputNotWritable
                                      : ApplyReplacements(*GetSwfParser(), pending.Records(), result.path, &report);
    if (result.code != ApplyOk) {
        result.error = report.error;
        return result;
    }
    // Stored only after a successful build, so a failed one is not reused by the next call.
    entry.tempMovie = result.path;
    pending.SetAt(root, std::move(entry));
    result.ok = true;
    return result;
}

MovieFileReplacer::MovieFileReplacer() : verify(ParsesAsMovie) {}

bool MovieFileReplacer::Replace(const std::string& source, const std::string& target, std::string& error) const
{
    std::vector<uint8_t> bytes;
    errno = 0;
    if (!ReadFileBytes(source, bytes, GetLimits().inflatedMovieBytes.load())) {
        error = source + ": " + SystemErrorText(errno);
        return false;
    }
    // Tells a copy refused by the check from a failed write, which both come back as false. errno
    // is reset first so that an older error is not reported. An empty `verify` accepts the copy.
    bool verified = true;
    errno = 0;
    const bool written = WriteBufferToFileChecked(target, bytes.data(), bytes.size(), [&](const std::string& path) {
        verified = !verify || verify(path);
        return verified;
    });
    if (written) return true;
    error = target + ": " + (verified ? SystemErrorText(errno) : "the saved movie could not be read back");
    return false;
}

} // namespace kvx
