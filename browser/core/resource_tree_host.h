// What the resource tree needs of the program around it: texts in the
// user's language, message boxes, the status bar, the wait cursor, the
// recent files and the options. The program passes its own; tests record.
#pragma once

#include "browser/core/tree_model.h"

#include <string>
#include <vector>

namespace kvx {

class ResourceTreeHost {
public:
    virtual ~ResourceTreeHost() = default;

    // The string's text, translated.
    virtual std::u16string LoadString(unsigned id) = 0;
    // An error box: the string's text formatted with the argument.
    virtual void ShowError(unsigned id, const std::u16string& argument) = 0;
    // The file cannot be opened for reading; `error` is the system's errno.
    virtual void ShowFileError(const std::string& path, int error) = 0;
    // The parse's progress: stage 0 shows it with the range `value`, 1 moves
    // it to `value`, 2 hides it.
    virtual void ReportParseProgress(int stage, int value) = 0;
    // The text before the progress bar.
    virtual void SetProgressText(const std::u16string& text) = 0;
    virtual void SetBusy(bool busy) = 0;
    // A movie parsed in full joins the recent files.
    virtual void AddRecentFile(const std::string& path) = 0;
    // Kept as the option "Last Load File".
    virtual void SetLastLoadFile(const std::string& path) = 0;

    // Check changes the preview follows: the thumbnails of a category (or of
    // all when kNoItem) or of one item, and the sounds selected in the sound
    // list (their indexes under the Sound category).
    virtual void MarkThumbnails(TreeItemId, bool) {}
    virtual void MarkThumbnail(TreeItemId, bool) {}
    virtual void SelectSounds(const std::vector<int>&) {}
};

} // namespace kvx
