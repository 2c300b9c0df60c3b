// The export pane: two tabs, "Single File Export" with the resource pane and
// "Multi-file Export" with the batch-export pane.
#pragma once

#include "controls/app_dockable_pane.h"

class CMultiExportBar;
class CResourceBar;
class wxNotebook;
namespace kvx {
class ResourceTreeHost;
}

class CExportBar : public CAppDockablePane {
public:
    bool CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                    int paneId) override;
    // The resource pane's tree reports through `host` (owned by the caller).
    bool CreateResourcePane(kvx::ResourceTreeHost& host);
    CResourceBar* GetResourcePane() const { return resources_; }
    CMultiExportBar* GetMultiExportPane() const { return batch_; }
    wxNotebook* GetTabs() const { return tabs_; }

private:
    wxNotebook* tabs_ = nullptr;
    CResourceBar* resources_ = nullptr;
    CMultiExportBar* batch_ = nullptr;
};
