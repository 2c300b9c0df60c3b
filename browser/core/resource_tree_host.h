// What the resource tree needs of the program around it: texts in the
// user's language, message boxes, the status bar, the wait cursor, the
// recent files and the options. The program passes its own; tests record.
// Each defaults to saying and keeping nothing.
#pragma once

#include "browser/core/tree_model.h"

#include <functional>
#include <string>
#include <vector>

namespace kvx {

class CMySWFParse;

class ResourceTreeHost {
public:
    virtual ~ResourceTreeHost() = default;

    // The string's text, translated.
    virtual std::u16string LoadString(unsigned) { return {}; }
    // An error box: the string's text formatted with the argument.
    virtual void ShowError(unsigned, const std::u16string&) {}
    // The same as an information box.
    virtual void ShowNotice(unsigned, const std::u16string&) {}
    // The file cannot be opened for reading; `error` is the system's errno.
    virtual void ShowFileError(const std::string&, int) {}
    // The parse's progress: stage 0 shows it with the range `value`, 1 moves
    // it to `value`, 2 hides it.
    virtual void ReportParseProgress(int, int) {}
    // Runs a movie's full parse (`work`, its answer) and tells whether the
    // user cancelled it; `cancel` asks it to stop, from this thread. The
    // program runs it off the window thread with a progress window; by
    // default it runs here. The parse's progress reports may then come from
    // that thread.
    virtual bool RunParse(const std::function<bool()>& work, const std::function<void()>&, bool& cancelled)
    {
        cancelled = false;
        return work();
    }
    // The resource export's progress ("Exporting:"): stage 0 shows it with
    // the range `value`, 1 moves it to `value`, 2 hides it.
    virtual void ReportExportProgress(int, int) {}
    // The text before the progress bar.
    virtual void SetProgressText(const std::u16string&) {}
    // What is wrong with the movie that opened all the same (it is cut
    // short), for the status bar; empty when nothing is (or no movie is open).
    virtual void ShowMovieWarning(const std::u16string&) {}
    virtual void SetBusy(bool) {}
    // A movie parsed in full joins the recent files.
    virtual void AddRecentFile(const std::string&) {}
    // The opened movie's header facts for the status bar; null when the
    // movie could not be read.
    virtual void ShowSwfProperties(const CMySWFParse*) {}
    // Whether the movie, read whole, holds a Flex application (the export's
    // test): its type on the properties.
    virtual void ShowSwfType(bool) {}
    // The same for a video file, which is not parsed.
    virtual void ShowVideoFileProperties(const std::string&) {}
    // Kept as the option "Last Load File".
    virtual void SetLastLoadFile(const std::string&) {}
    // Clears that option when it names `path`, a file that failed to open.
    virtual void ForgetLastLoadFile(const std::string&) {}

    // Check changes the preview follows: the thumbnails of a category (or of
    // all when kNoItem) or of one item, and the sounds selected in the sound
    // list (their indexes under the Sound category).
    virtual void MarkThumbnails(TreeItemId, bool) {}
    virtual void MarkThumbnail(TreeItemId, bool) {}
    virtual void SelectSounds(const std::vector<int>&) {}
};

} // namespace kvx
