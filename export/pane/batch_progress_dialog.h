// "Multi-file Export": the modal progress of a batch. Showing it starts the
// worker thread that walks the queued files; the worker tells the dialog
// which file is next through queued calls and closes it when the walk is
// over. Cancel asks the worker to stop after the file in hand; the close box
// and Enter do nothing while it runs, Escape is the Cancel button.
#pragma once

#include "appui/kx_dialog.h"
#include "export/core/batch_export_worker.h"

#include <atomic>
#include <functional>
#include <thread>

class wxGauge;
class wxStaticText;

namespace kvx {
struct BatchExportSettings;
}

namespace kvx {

class CMultiExportProgessDlg : public KxDialog {
public:
    static constexpr int kProgress = 1041;
    static constexpr int kText = 1042;
    static constexpr int kCancel = 1043;

    using Report = std::function<void(const kvx::BatchProgress&)>;
    // `walk` runs on the worker thread and reports through its argument.
    CMultiExportProgessDlg(wxWindow* parent, kvx::BatchExportSettings& settings,
                           std::function<void(const Report&)> walk);
    ~CMultiExportProgessDlg() override;

    bool WorkerDone() const { return workerDone_; }

private:
    void InitControls() override;
    void OnProgress(const kvx::BatchProgress& progress);
    void OnWorkerDone();
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    kvx::BatchExportSettings& settings_;
    std::function<void(const Report&)> walk_;
    std::thread worker_;
    std::atomic<bool> workerDone_{false};
    wxGauge* progress_ = nullptr;
    wxStaticText* text_ = nullptr;
};

} // namespace kvx
