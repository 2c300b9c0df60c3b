#include "app/shell/export_bar.h"

#include "appcore/lang_manager.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "browser/pane/resource_bar.h"
#include "export/core/batch_list_file.h"
#include "export/core/fla_export_settings.h"
#include "export/pane/export_configuration_dialog.h"
#include "export/pane/multi_export_bar.h"
#include "export/pane/resource_export_runner.h"

#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

namespace kvx {

namespace {

constexpr unsigned kSingleTab = 62001;  // "Single File Export"
constexpr unsigned kMultiTab = 231;     // "Multi-file Export"

} // namespace

bool CExportBar::CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                            int paneId)
{
    if (!CAppDockablePane::CreatePane(parent, caption, defaultSize, style, paneId)) return false;
    SetSizer(new wxBoxSizer(wxVERTICAL));
    tabs_ = new wxNotebook(this, 1, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
    GetSizer()->Add(tabs_, 1, wxEXPAND);
    return true;
}

bool CExportBar::CreateResourcePane(kvx::ResourceTreeHost& host, std::shared_ptr<kvx::BatchExportList> batchList)
{
    CResourceBar* pane = GetResourceBar();
    if (!pane->Create(tabs_, host)) return false;
    kvx::InstallResourceExport(*pane, host);
    resources_ = pane;
    const std::string listFile = batchList ? kvx::BatchListFilePath() : std::string();
    batch_ = new CMultiExportBar(tabs_, std::move(batchList), listFile);
    if (!tabs_->AddPage(pane, LoadLangText(kSingleTab), true) || !tabs_->AddPage(batch_, LoadLangText(kMultiTab))) return false;
    Layout();
    return true;
}

const std::array<int, 4> CExportBar::kMenuCommands = {CResourceBar::kExportProject, CResourceBar::kExportResources,
                                                      CResourceBar::kExportHtml5, kExportConfiguration};

wxMenu* CExportBar::CreateExportMenu()
{
    // The keys act in the whole window, on the tab in front.
    auto* menu = new wxMenu;
    menu->Append(CResourceBar::kExportProject, "Export FLA/FLEX...\tF4");
    menu->Append(CResourceBar::kExportResources, "&Export Resources...\tF2");
    menu->Append(CResourceBar::kExportHtml5, "Export &HTML5...\tF7");
    menu->AppendSeparator();
    menu->Append(kExportConfiguration, "Export &Configuration...");
    return menu;
}

void CExportBar::RunExportCommand(int command)
{
    if (command == kExportConfiguration) {
        CDlgMultiFileExport dialog(this, kvx::GetFlaExportSettings());
        if (dialog.ShowModal() == wxID_OK) kvx::StoreFlaExportSettings();
        return;
    }
    const int tab = tabs_ ? tabs_->GetSelection() : wxNOT_FOUND;
    if (tab <= 0 && resources_) {
        wxCommandEvent event(wxEVT_MENU, command);
        resources_->GetEventHandler()->ProcessEvent(event);
        return;
    }
    if (!batch_) return;
    const int button = command == CResourceBar::kExportProject   ? CMultiPadDlg::kExportFlaFlex
                       : command == CResourceBar::kExportHtml5 ? CMultiPadDlg::kExportHtml5
                                                               : CMultiPadDlg::kExportResources;
    batch_->GetPad()->RunExport(button, true);
}

// The frame's export commands are the resource pane's own.
static_assert(CResourceBar::kExportProject == frame_command::IdOf(frame_command::kExportFlaFlex));
static_assert(CResourceBar::kExportResources == frame_command::IdOf(frame_command::kExportResources));
static_assert(CResourceBar::kExportHtml5 == frame_command::IdOf(frame_command::kExportHtml5));

} // namespace kvx
