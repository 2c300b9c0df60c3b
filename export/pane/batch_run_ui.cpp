#include "export/pane/batch_run_ui.h"

#include "appcore/app_profile.h"
#include "appcore/lang_manager.h"
#include "appcore/paths.h"
#include "appui/message_box.h"
#include "appui/message_dialog.h"
#include "appui/progress_worker.h"
#include "appui/window_translation.h"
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
    void ShowWarning(const std::u16string& text) override { AppMessageBoxFromAnyThread(text, wxOK | wxICON_WARNING); }
};

} // namespace

BatchExportSettings& GetBatchExportSettings()
{
    static BatchExportSettings settings;
    return settings;
}

void StoreBatchTarget(uint8_t kind, uint8_t exportResources)
{
    BatchExportSettings& settings = GetBatchExportSettings();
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
    if (const unsigned refusal = BatchRefusalMessage(ValidateBatchSettings(settings, queue.listCount))) {
        AppMessageBox(LangString(refusal), wxOK | wxICON_EXCLAMATION);
        return false;
    }
    FlaExportSettings& fla = GetFlaExportSettings();
    std::optional<ScopedBatchFlaSettings> held;
    if (exportedAction >= 0) held.emplace(fla, exportedAction);
    WxBatchExportHost host;
    WxOverwritePrompt prompt;
    BatchFileExport exporter(settings, fla, host, &prompt);
    exporter.scriptOptions = ScriptTextOptionsFrom(GetOptionValues().action);
    BatchExportWorker worker(exporter, settings, queue.items, fla.useSubDir != 0);
    CMultiExportProgessDlg dialog(parent, settings, [&worker](const CMultiExportProgessDlg::Report& report) {
        worker.Run(report);
    });
    dialog.ShowModal();
    worker.GetBatchItemCount(counts.total, counts.notExported);
    counts.notes = worker.Notes();
    counts.cancellation = worker.Cancellation();
    exporter.ReleaseBatchParser();
    return true;
}

void ShowBatchSummary(unsigned caption, const BatchRunCounts& counts, const std::string& folder)
{
    OfferToOpenFolder(caption, BatchSummaryText(counts.total, counts.notExported, counts.notes, counts.cancellation), folder);
}

void OfferToOpenFolder(unsigned caption, const std::u16string& text, const std::string& folder)
{
    if (ShowMessageDialog(LoadLangText(caption).wc_str(), ToWx(text).wc_str(), LoadLangText(kOpenFolder).wc_str()))
        wxLaunchDefaultApplication(wxString::FromUTF8(folder));
}

void RunMovieExport(wxWindow* parent, ExportContext& context, const std::string& target,
                    const std::function<void()>& write)
{
    constexpr unsigned kExporting = 62144;  // "Exporting:"
    const wxString text = ToWx(LangString(kExporting)) + " " + wxString::FromUTF8(GetFileNameFromPath(target));
    RunWithProgressWindow(parent, text, context.cancel, [&](const StageProgress& progress) {
        context.progress = progress;
        write();
    });
}

} // namespace kvx
