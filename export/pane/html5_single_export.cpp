/*
 * Exports the tree's current movie as an HTML5 page below the folder the base dialog has checked.
 * ExportToFolder works out the page path, asks before files are replaced and passes on to
 * ExportTo, which runs the writer and reports the result. The dialog then closes with wxID_OK even
 * after a failed or cancelled export, and the folder enters the history unless the user declined
 * the replacement.
 */
#include "export/pane/html5_single_export.h"

#include "appcore/app_folders.h"
#include "appcore/app_identity.h"
#include "appcore/lang_manager.h"
#include "appcore/paths.h"
#include "appui/message_box.h"
#include "browser/core/resource_tree.h"
#include "export/core/export_context_defaults.h"
#include "export/core/html5_single_paths.h"
#include "export/pane/batch_run_ui.h"
#include "exportkit/export_context.h"
#include "web/html5/html5_export.h"

namespace kvx {

namespace {

constexpr unsigned kFilesExist = 46;             // "… the following file(s) already exist: …"
constexpr unsigned kExportFailed = 40;           // "Failed to export HTML5:\r\n%s "
constexpr unsigned kAllExported = 25;            // "All files have been exported successfully."
constexpr unsigned kHtml5ExportCaption = 62024;  // "Export HTML5"
constexpr unsigned kFolderFailed = 50002;        // "Failed to create directory:\r\n%s"

} // namespace

CDlgExportHTML5One::CDlgExportHTML5One(wxWindow* parent, kvx::CResourceTree& tree)
    : CHtml5FolderDialog(parent, kHistorySection, kHistoryMax,
                         "Convert single SWF file to HTML 5 animation, allowing you to reuse Flash content on devices "
                         "without a Flash player (such as iPhones and iPads). The converted HTML 5 animation will be "
                         "saved in a sub-folder below the defined export path."),
      dataFolder(kvx::GetApplicationFolder()), tree_(tree)
{
}

void CDlgExportHTML5One::ExportToFolder(const std::string& folder)
{
    // The export reads the movie file itself: the tree need not read it first.
    const std::string movie = tree_.GetCurrentPath();
    const std::string page = kvx::BuildHtml5TargetPath(folder, movie);
    if (page.empty()) {
        // Not closing in silence: the user learns why nothing was written.
        std::string movieFolder = folder;
        while (!movieFolder.empty() && movieFolder.back() == '/') movieFolder.pop_back();
        // Slashes at the end were cut so that "/out/" is shown as "/out/<base>" and not
        // "/out//<base>".
        MessageBoxFormatId(wxOK | wxICON_ERROR, kFolderFailed, {movieFolder + "/" + kvx::Html5BaseName(movie)});
    } else {
        std::string existing;
        for (const std::string& file : kvx::ExistingHtml5Files(page)) existing += (existing.empty() ? "" : "\n") + file;
        if (!existing.empty() &&
            MessageBoxFormatId(wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, kFilesExist, {existing}) != wxID_YES) {
            // Declining closes the dialog as well, but writes nothing and leaves the history as it
            // was.
            EndModal(wxID_OK);
            return;
        }
        ExportTo(page);
    }
    RememberFolderAndClose();
}

void CDlgExportHTML5One::ExportTo(const std::string& page)
{
    kvx::ExportContext context;
    kvx::FillContextDefaults(context, dataFolder);
    context.summary = [](std::string_view) {};
    const std::string movie = tree_.GetCurrentPath();
    bool written = false;
    // The lambda holds references to locals of this method, and `written` is read right after the
    // call, so RunMovieExport must not return before the writer has finished.
    RunMovieExport(this, context, page, [&] { written = kvx::ExportHtml5Movie(context, movie, page); });
    // Tested before `written`, so a cancelled run is not reported as a failure.
    if (context.Cancelled()) return;
    if (!written) {
        MessageBoxFormatId(wxOK, kExportFailed, {movie});
        return;
    }
    // The page path up to its last slash is the folder to open: "/out/movie/movie.html" gives
    // "/out/movie".
    kvx::OfferToOpenFolder(kHtml5ExportCaption, LangString(kAllExported), page.substr(0, page.rfind('/')));
}

} // namespace kvx
