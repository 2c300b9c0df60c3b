// What the resource tree asks of the program, answered by the main window:
// translated texts, message boxes, the status bar's parse and export progress, the
// wait cursor, the opened file's facts in the status bar, the recent files
// and the option "Last Load File".
#pragma once

#include "appcore/movie_status_texts.h"
#include "appcore/progress_throttle.h"
#include "appui/worker_progress.h"
#include "browser/core/resource_tree_host.h"

#include <chrono>

namespace kvx {

class CMainFrame;

class CMainFrameTreeHost : public kvx::ResourceTreeHost {
public:
    explicit CMainFrameTreeHost(CMainFrame& frame) : frame_(frame) {}

    std::u16string LoadString(unsigned id) override;
    void ShowError(unsigned id, const std::u16string& argument) override;
    void ShowSwfType(bool flex) override;
    void ShowNotice(unsigned id, const std::u16string& argument) override;
    void ShowFileError(const std::string& path, int error) override;
    bool RunParse(const std::function<bool()>& work, const std::function<void()>& cancel, bool& cancelled) override;
    void ReportParseProgress(int stage, int value) override;
    void SetProgressText(const std::u16string& text) override;
    void ShowMovieWarning(const std::u16string& text) override;
    void ReportExportProgress(int stage, int value) override;
    void SetBusy(bool busy) override;
    void AddRecentFile(const std::string& path) override;
    void ShowSwfProperties(const CMySWFParse* movie) override;
    void ShowVideoFileProperties(const std::string& path) override;
    void SetLastLoadFile(const std::string& path) override;
    void ForgetLastLoadFile(const std::string& path) override;
    void MarkThumbnails(kvx::TreeItemId category, bool marked) override;
    void MarkThumbnail(kvx::TreeItemId item, bool marked) override;
    void SelectSounds(const std::vector<int>& positions) override;

private:
    void ShowStatusTexts(const kvx::MovieStatusTexts& texts);
    void ShowExportProgress(int stage, int value);

    CMainFrame& frame_;
    kvx::ProgressThrottle parseThrottle_;
    // The parse's progress while it runs on its worker.
    kvx::WorkerProgress parseProgress_;
    // When the windows last had their events during work on this thread.
    std::chrono::steady_clock::time_point lastPump_;
    kvx::ProgressThrottle workerThrottle_;
};

} // namespace kvx
