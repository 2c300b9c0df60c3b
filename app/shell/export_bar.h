// The export pane: two tabs, "Single File Export" with the resource pane and
// "Multi-file Export" with the batch-export pane. The frame's export
// commands go to the resource pane while its tab is in front, and to the
// batch pad (its selected files) otherwise.
#pragma once

#include "app/shell/frame_commands.h"
#include "controls/app_dockable_pane.h"

#include <array>
#include <memory>

namespace kvx {

class CMultiExportBar;
class CResourceBar;

} // namespace kvx
class wxMenu;
class wxNotebook;
namespace kvx {
class BatchExportList;
class ResourceTreeHost;
}

namespace kvx {

class CExportBar : public CAppDockablePane {
public:
    // "Export Configuration", with the three export commands (the resource
    // pane's ids) the frame's Export menu.
    static constexpr int kExportConfiguration = frame_command::IdOf(frame_command::kExportConfiguration);
    static const std::array<int, 4> kMenuCommands;
    static wxMenu* CreateExportMenu();
    void RunExportCommand(int command);

    bool CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                    int paneId) override;
    // The resource pane's tree reports through `host` (owned by the caller);
    // the batch pad shows `batchList` (the explorer's) and keeps it in the
    // list file between runs.
    bool CreateResourcePane(kvx::ResourceTreeHost& host, std::shared_ptr<kvx::BatchExportList> batchList = nullptr);
    CResourceBar* GetResourcePane() const { return resources_; }
    CMultiExportBar* GetMultiExportPane() const { return batch_; }
    wxNotebook* GetTabs() const { return tabs_; }

private:
    wxNotebook* tabs_ = nullptr;
    CResourceBar* resources_ = nullptr;
    CMultiExportBar* batch_ = nullptr;
};

} // namespace kvx
