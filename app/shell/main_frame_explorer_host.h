// What the explorer's list asks of the program, answered by the main
// window: the resource tree's current file, and opening movies and videos.
#pragma once

#include "explorer/pane/explorer_list_host.h"

namespace kvx {

class CMainFrame;

class CMainFrameExplorerHost : public ExplorerListHost {
public:
    explicit CMainFrameExplorerHost(CMainFrame& frame) : frame_(frame) {}

    std::string CurrentFile() const override;
    bool IsFileLoaded(const std::string& path) const override;
    bool OpenMovie(const std::string& path) override;
    void OpenVideo(const std::string& path) override;
    void CloseVideo() override;
    void SetOpenFileExists(bool exists) override;
    void PausePreview(bool paused) override;
    void RenameCurrentFile(const std::string& newPath) override;
    bool IsMovieInformationShown() const override;
    void ToggleMovieInformation() override;

private:
    CMainFrame& frame_;
    // The player played when the list paused it.
    bool resumePlay_ = false;
};

} // namespace kvx
