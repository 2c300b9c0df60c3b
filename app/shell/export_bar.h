// The export pane: holds the resource pane, which fills it. Its page of FLA
// export settings comes with the export subsystem.
#pragma once

#include "controls/app_dockable_pane.h"

class CResourceBar;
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

private:
    CResourceBar* resources_ = nullptr;
};
