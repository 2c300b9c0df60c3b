// What the explorer list needs of the program when a row is selected: the
// resource tree's current file, its pending replacements, and opening a
// movie or a video. The main window answers; tests record.
#pragma once

#include <string>

namespace kvx {

class ExplorerListHost {
public:
    virtual ~ExplorerListHost() = default;

    // The file the resource tree shows (the file system's bytes).
    virtual std::string CurrentFile() const = 0;
    // The tree holds this file already.
    virtual bool IsFileLoaded(const std::string& path) const = 0;
    // False when the movie did not open (the host said why): the file open
    // before it stays.
    virtual bool OpenMovie(const std::string& path) = 0;
    virtual void OpenVideo(const std::string& path) = 0;

    // Replacements of the current movie that are not saved yet.
    virtual bool HasPendingReplacements() const { return false; }
    virtual void SaveModifications() {}
    virtual void DiscardModifications() {}
    // The player stops a video before a movie opens.
    virtual void CloseVideo() {}
    // A selected file exists (the frame's m_bOpenFileExists).
    virtual void SetOpenFileExists(bool) {}

    // The preview's movie stops while the list asks the user something
    // about its file, and plays again after.
    virtual void PausePreview(bool /*paused*/) {}
    // The file the tree shows was renamed by the list.
    virtual void RenameCurrentFile(const std::string& /*newPath*/) {}
    // The information pane showing its Movie Info page; the command that
    // shows it, or hides it when it shows that page already.
    virtual bool IsMovieInformationShown() const { return false; }
    virtual void ToggleMovieInformation() {}
};

} // namespace kvx
