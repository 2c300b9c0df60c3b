// Docks the main window's panes. Beside what wxAUI does it gives the caption
// buttons translated tooltips and makes the pin button minimise its pane to a
// button on a toolbar, from which one click brings it back; floating a pane
// is done by dragging its caption.
#pragma once

#include <functional>
#include <map>
#include <wx/aui/framemanager.h>

class wxAuiToolBar;

namespace kvx {

// The string id of the tooltip of a caption button (wxAUI_BUTTON_*), or 0.
// The pin button minimises every pane of its side while Ctrl is held.
unsigned CaptionButtonTipId(int button, bool ctrlDown);

class PaneManager : public wxAuiManager {
public:
    explicit PaneManager(wxWindow* managed);
    ~PaneManager() override;

    // Hides a pane; shown again, it comes back at the size it had.
    void HidePane(wxWindow* pane);
    // Hides the pane and puts a button for it on the minimised-panes toolbar.
    void MinimizePane(wxWindow* pane);
    // Shows a minimised pane again and drops its button.
    void RestoreMinimizedPane(wxWindow* pane);
    void RestoreAllMinimized();
    bool IsMinimized(wxWindow* pane) const;
    // Where a caption button (wxAUI_BUTTON_*) of a docked pane is drawn, in
    // the managed window's client coordinates; empty when it is not shown.
    wxRect PaneButtonRect(wxWindow* pane, int button) const;
    // Keeps the side dock of a docked pane no wider than width() gives, at
    // every change of the managed window's size.
    void LimitDockWidth(wxWindow* pane, std::function<int()> width);

private:
    // A docked pane's dock goes when its last pane is hidden, and a new one
    // is made at the pane's best size: the size it has is kept as that.
    void KeepSize(wxAuiPaneInfo& info);
    void OnManagedSize(wxSizeEvent& event);
    void OnPaneButton(wxAuiManagerEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnToolClicked(wxCommandEvent& event);
    void SetCaptionTip(unsigned stringId);
    wxAuiToolBar* MinimizedBar();

    wxAuiToolBar* minimizedBar_ = nullptr;
    std::map<int, wxWindow*> minimized_;  // by tool id
    int nextToolId_ = 1;
    unsigned shownTip_ = 0;
    wxWindow* limitedPane_ = nullptr;
    std::function<int()> dockWidthLimit_;
};

} // namespace kvx
