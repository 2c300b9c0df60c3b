/*
 * Runs the export of checked resources from the dialog to the closing message. The dialog's
 * choices are copied into the tree and the exporter, which then writes below the base path and
 * returns a report. Two nested scopes bound the work: the inner one ends the overwrite run, the
 * outer one turns change notifications back on, both before the closing message appears. The
 * report feeds that message and is handed to the caller last.
 */
#include "export/core/resource_export_command.h"

#include "appcore/change_notify.h"
#include "appcore/lang_manager.h"
#include "appcore/profile_store.h"
#include "browser/core/checked_export.h"
#include "browser/core/resource_tree.h"
#include "export/core/export_closing_text.h"
#include "util/overwrite_prompt.h"

#include <algorithm>
#include <filesystem>

namespace kvx {

namespace {

constexpr unsigned kCaption = 16;     // "Export Resources"
constexpr unsigned kOpenLabel = 24;   // "Open the folder"

} // namespace

ScriptTextOptions ScriptTextOptionsFrom(const ActionOptions& action)
{
    ScriptTextOptions options;
    options.insertComments = action.insertComment != 0;
    // The option is an integer in which anything but 0 means the same line; it is reduced to 1 or
    // 0 here.
    options.braceOnSameLine = action.braces != 0 ? 1 : 0;
    // A stored indent size outside the permitted range is pulled to the nearer limit.
    options.indentWidth = std::clamp(action.indentSize, kMinIndentSize, kMaxIndentSize);
    return options;
}

bool RunResourceExport(CResourceTree& tree, ResourceExportServices& services, CheckedExportReport* reportOut)
{
    CheckedExportReport report;
    std::string base;
    {
        // The explorer stays still while the program writes into its folders.
        const ScopedChangeNotifyOff quiet;
        ResourceExportChoices choices;
        // Cancelling leaves before the tree's progress and formats are touched, and the caller's
        // report keeps its old content.
        if (!services.ui.RunDialog(choices)) return false;
        base = TrimBlanks(choices.basePath);
        const int checked = tree.CountCheckedResources();
        services.host.ReportExportProgress(0, checked + 1);
        tree.exportProgress = 0;
        tree.exportFormats = choices.formats;
        {
            const ScopedOverwriteRun run(services.prompt);
            CheckedResourceExport exporter(tree, services.host, services.writers);
            // The sprite option, like the tree's formats and script options, has to be set before
            // the export call below.
            exporter.spriteFrames = choices.exportSpriteFrames;
            tree.scriptOptions = services.scripts;
            report = exporter.ExportCheckedResources(base);
        }
        services.host.ReportExportProgress(2, 0);
    }
    // The base folder is made with the first category; before that there is
    // only the folder the user chose.
    std::error_code ec;
    // If nothing was written and "/d/out/clip" does not exist, the folder offered is "/d/out".
    const std::string folder =
        std::filesystem::is_directory(base, ec) ? base : std::filesystem::path(base).parent_path().string();
    if (services.ui.ShowClosingMessage(LangString(kCaption), ExportClosingText(report), LangString(kOpenLabel)))
        services.ui.OpenFolder(folder);
    // Moved out only now, because the closing text above still reads the report.
    if (reportOut) *reportOut = std::move(report);
    return true;
}

} // namespace kvx
