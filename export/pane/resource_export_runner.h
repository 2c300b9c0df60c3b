// The windows' side of the resource pane's Export Resources command: the
// single-resource export dialog, the closing message with its "Open the
// folder" button, and the folder opened in the file manager.
#pragma once

#include "export/core/resource_export_command.h"

namespace kvx {

class CResourceBar;

} // namespace kvx
class wxWindow;

namespace kvx {

class WxResourceExportUi : public ResourceExportUi {
public:
    WxResourceExportUi(wxWindow* parent, const CResourceTree& tree) : parent_(parent), tree_(tree) {}

    bool RunDialog(ResourceExportChoices& choices) override;
    bool ShowClosingMessage(const std::u16string& caption, const std::u16string& text,
                            const std::u16string& openLabel) override;
    void OpenFolder(const std::string& folder) override;

private:
    wxWindow* parent_;
    const CResourceTree& tree_;
};

// Makes the pane's export commands run their dialogs: the movie as an
// authoring document or an HTML5 page, and the checked resources. `host`
// must outlive the pane.
void InstallResourceExport(CResourceBar& pane, ResourceTreeHost& host);

} // namespace kvx
