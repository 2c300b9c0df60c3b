// The pane that hosts the line and fill style editor of the shape being
// edited. Until the editor exists the pane holds an empty host window in its
// place, sized and fed with keys as the editor will be.
#pragma once

#include "controls/app_dockable_pane.h"

class CColorMixerBar : public CAppDockablePane {
public:
    static constexpr int kEditorId = 1124;

    bool CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                    int paneId) override;

    // The editor window, or null before the pane is created.
    wxWindow* GetEditor() const { return editor_; }

private:
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    wxWindow* editor_ = nullptr;
};
