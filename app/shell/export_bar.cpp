#include "app/shell/export_bar.h"

#include "app/core/lang_manager.h"
#include "app/ui/wx_text.h"
#include "browser/pane/resource_bar.h"
#include "export/pane/multi_export_bar.h"
#include "export/pane/resource_export_runner.h"

#include <wx/notebook.h>
#include <wx/sizer.h>

namespace {

constexpr unsigned kSingleTab = 62001;  // "Single File Export"
constexpr unsigned kMultiTab = 231;     // "Multi-file Export"

wxString TabText(unsigned id)
{
    std::u16string text;
    LoadLangString(text, id);
    return kvx::ToWx(text);
}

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

bool CExportBar::CreateResourcePane(kvx::ResourceTreeHost& host)
{
    CResourceBar* pane = GetResourceBar();
    if (!pane->Create(tabs_, host)) return false;
    kvx::InstallResourceExport(*pane, host);
    resources_ = pane;
    batch_ = new CMultiExportBar(tabs_);
    if (!tabs_->AddPage(pane, TabText(kSingleTab), true) || !tabs_->AddPage(batch_, TabText(kMultiTab))) return false;
    Layout();
    return true;
}
