/*
 * Connects the batch dialogs to the export worker. A batch goes from the stored settings through
 * validation to an exporter and a worker, which the progress dialog drives on its own thread; the
 * counts are read once the dialog has ended. The settings are one object for the process, reloaded
 * from the profile before each run, so a caller must save its choices before calling RunBatch. A
 * single movie takes a shorter way, with its write function run behind a worker progress window.
 */
#include "export/pane/batch_run_ui.h"

#include "appcore/app_profile.h"
#include "appcore/lang_manager.h"
#include "appcore/paths.h"
#include "appui/message_box.h"
#include "appui/message_dialog.h"
#include "appui/window_translation.h"
#include "appui/worker_progress.h"
#include "appui/wx_text.h"
#include "export/core/batch_export_settings.h"
#include "export/core/batch_file_export.h"
#include "export/core/batch_run.h"
#include "export/core/resource_export_command.h"
#include "export/core/fla_export_settings.h"
#include "export/pane/batch_progress_dialog.h"
#include "export/pane/file_exists_dialog.h"
#include "exportkit/export_context.h"

#include <optional>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace kvx {

namespace {

constexpr unsigned kOpenFolder = 24;  // "Open the folder"

// The per-file export's questions, from the worker thread.
class WxBatchExportHost : public BatchExportHost {
public:
    // Called on the worker thread, so it needs the message box variant that any thread may use.
    void ShowWarning(const std::u16string& text) override { AppMessageBoxFromAnyThread(text, wxOK | wxICON_WARNING); }
};

} // namespace

BatchExportSettings& GetBatchExportSettings()
{
    // Built on the first call and kept until the process ends, so references to it stay valid
    // across dialogs and threads.
    static BatchExportSettings settings;
    return settings;
}

void StoreBatchTarget(uint8_t kind, uint8_t exportResources)
{
    BatchExportSettings& settings = GetBatchExportSettings();
    // Without this load, the save below could replace stored categories with whatever the object
    // happens to hold.
    LoadBatchSettings(AppProfile(), settings);
    settings.kind = kind;
    settings.exportResources = exportResources;
    SaveBatchSettings(settings, AppProfile());
}

bool RunBatch(wxWindow* parent, const std::string& folder, const BatchQueue& queue, int exportedAction,
              BatchRunCounts& counts)
{
    BatchExportSettings& settings = GetBatchExportSettings();
    LoadBatchSettings(AppProfile(), settings);
    SetBatchTargetFolder(settings, folder);
    // Zero means the batch is accepted; other values are the id of the message to show. The check
    // gets the count of the whole list, not of the items chosen for this run.
    if (const unsigned refusal = BatchRefusalMessage(ValidateBatchSettings(settings, queue.listCount))) {
        AppMessageBox(LangString(refusal), wxOK | wxICON_EXCLAMATION);
        return false;
    }
    FlaExportSettings& fla = GetFlaExportSettings();
    // Declared outside the condition so the hold lasts until the function returns, after the
    // worker thread has ended.
    std::optional<ScopedBatchFlaSettings> held;
    if (exportedAction >= 0) held.emplace(fla, exportedAction);
    WxBatchExportHost host;
    WxOverwritePrompt prompt;
    BatchFileExport exporter(settings, fla, host, &prompt);
    exporter.scriptOptions = ScriptTextOptionsFrom(GetOptionValues().action);
    BatchExportWorker worker(exporter, settings, queue.items, fla.useSubDir != 0);
    // The order of these locals matters: they are destroyed in reverse, so the dialog goes first
    // and joins its thread before the worker, exporter, prompt and host it uses disappear.
    CMultiExportProgessDlg dialog(parent, settings, [&worker](const CMultiExportProgessDlg::Report& report) {
        worker.Run(report);
    });
    dialog.ShowModal();
    // Read only after the modal loop, when the walk is over and the worker's results no longer
    // change.
    worker.GetBatchItemCount(counts.total, counts.notExported);
    counts.notes = worker.Notes();
    counts.cancellation = worker.Cancellation();
    exporter.ReleaseBatchParser();
    // True says the batch was run, even if files failed or the user cancelled; the counts tell
    // those apart.
    return true;
}

void ShowBatchSummary(unsigned caption, const BatchRunCounts& counts, const std::string& folder)
{
    OfferToOpenFolder(caption, BatchSummaryText(counts.total, counts.notExported, counts.notes, counts.cancellation), folder);
}

void OfferToOpenFolder(unsigned caption, const std::u16string& text, const std::string& folder)
{
    // The temporary strings live until the call returns, so their raw pointers are valid for as
    // long as the dialog is shown.
    if (ShowMessageDialog(LoadLangText(caption).wc_str(), ToWx(text).wc_str(), LoadLangText(kOpenFolder).wc_str()))
        wxLaunchDefaultApplication(wxString::FromUTF8(folder));
}

void RunMovieExport(wxWindow* parent, ExportContext& context, const std::string& target,
                    const std::function<void()>& write)
{
    constexpr unsigned kExporting = 62144;  // "Exporting:"
    WorkerProgress progress;
    // An empty bar until the export gives its range.
    progress.Report(0, 100);
    // This and the lambdas below refer to locals and parameters, which is sound because
    // RunOnWorker returns only after the write has ended.
    context.progress = [&progress](int stage, int value) { progress.Report(stage, value); };
    WorkerRun run;
    run.parent = parent;
    run.text = ToWx(LangString(kExporting)) + " " + wxString::FromUTF8(GetFileNameFromPath(target));
    run.work = [&write] {
        write();
        return true;
    };
    // Only raises a flag; the write goes on until the export code notices it.
    run.cancel = [&context] { context.cancel = true; };
    run.progress = &progress;
    run.showAtOnce = true;
    // The export works on the movie the windows show: they wait for its end.
    run.keepOpenOnCancel = true;
    RunOnWorker(run);
    // The context outlives this call but the progress object does not, so the callback must not
    // stay behind.
    context.progress = nullptr;
}

} // namespace kvx
