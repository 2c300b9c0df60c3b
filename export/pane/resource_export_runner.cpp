#include "export/pane/resource_export_runner.h"

#include "appcore/app_profile.h"
#include "appui/message_box.h"
#include "appui/message_dialog.h"
#include "appui/wx_text.h"
#include "export/core/exporter_authoring_writers.h"
#include "export/core/fla_export_settings.h"
#include "export/core/flex_mxml_files.h"
#include "browser/pane/resource_bar.h"
#include "export/core/scoped_player_pause.h"
#include "export/pane/file_exists_dialog.h"
#include "export/pane/html5_single_export.h"
#include "export/pane/single_movie_export.h"
#include "export/pane/single_resource_export.h"

#include <wx/utils.h>

namespace kvx {

bool WxResourceExportUi::RunDialog(ResourceExportChoices& choices)
{
    CSingleResourceExport dialog(parent_, tree_);
    if (dialog.ShowModal() != wxID_OK) return false;
    choices = dialog.Choices();
    // The export keeps the thread busy: the place of the dialog is repainted first.
    if (parent_) parent_->Update();
    return true;
}

bool WxResourceExportUi::ShowClosingMessage(const std::u16string& caption, const std::u16string& text,
                                            const std::u16string& openLabel)
{
    return ShowMessageDialog(ToWx(caption).wc_str(), ToWx(text).wc_str(), ToWx(openLabel).wc_str());
}

void WxResourceExportUi::OpenFolder(const std::string& folder)
{
    wxLaunchDefaultApplication(wxString::FromUTF8(folder));
}

void InstallResourceExport(CResourceBar& pane, ResourceTreeHost& host)
{
    // The tree shows a Flex movie's classes as the Flex task finds them.
    InstallFlexClassFinder();
    pane.SetExportHandler([&pane, &host](int command) {
        if (!pane.GetResourceTree()) return;
        // The preview stands still while the export reads the movie.
        const ScopedPlayerPause pause(pane.GetResourceTree()->GetSelectionViews());
        if (command == CResourceBar::kExportProject) {
            CSinglePrjExport dialog(&pane, *pane.GetResourceTree());
            dialog.ShowModal();
            return;
        }
        if (command == CResourceBar::kExportHtml5) {
            CDlgExportHTML5One dialog(&pane, *pane.GetResourceTree());
            dialog.ShowModal();
            return;
        }
        // Built per command so later FLA settings reach the export.
        ExporterAuthoringWriters writers(GetFlaExportSettings());
        static WxOverwritePrompt prompt;
        kvx::CResourceTree& tree = *pane.GetResourceTree();
        WxResourceExportUi ui(&pane, tree);
        ResourceExportServices services{host, writers, ui, &prompt, ScriptTextOptionsFrom(GetOptionValues().action)};
        RunResourceExport(tree, services);
    });
}

} // namespace kvx
