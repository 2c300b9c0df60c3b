// A dockable pane filled by one window: the preview area, the information
// sheet.
#pragma once

#include "controls/app_dockable_pane.h"

namespace kvx {

class ContentPane : public CAppDockablePane {
public:
    bool CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                    int paneId) override;
    // The window, a child of this pane, fills it from now on.
    void SetContent(wxWindow* content);
    wxWindow* Content() const { return content_; }

private:
    wxWindow* content_ = nullptr;
};

} // namespace kvx
