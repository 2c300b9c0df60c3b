#include "app/shell/export_bar.h"

#include "browser/pane/resource_bar.h"
#include "export/pane/resource_export_runner.h"

#include <wx/sizer.h>

bool CExportBar::CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                            int paneId)
{
    if (!CAppDockablePane::CreatePane(parent, caption, defaultSize, style, paneId)) return false;
    SetSizer(new wxBoxSizer(wxVERTICAL));
    return true;
}

bool CExportBar::CreateResourcePane(kvx::ResourceTreeHost& host)
{
    CResourceBar* pane = GetResourceBar();
    if (!pane->Create(this, host)) return false;
    kvx::InstallResourceExport(*pane, host);
    resources_ = pane;
    GetSizer()->Add(pane, 1, wxEXPAND);
    Layout();
    return true;
}
