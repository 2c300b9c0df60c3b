// The base of every dockable pane of the main window. The main window's pane
// manager (controls/pane_manager.h) docks, floats and minimises it; the pane
// paints through one hook and answers a few layout questions.
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/panel.h>

namespace kvx {

class CAppDockablePane : public wxPanel {
public:
    CAppDockablePane() = default;

    // Creates the window, `defaultSize` large, and keeps the caption and the
    // pane's id (its name for the pane manager) for the pane manager.
    virtual bool CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                            int paneId);

    // No inner margins.
    virtual void GetMarginRect(wxRect& rect) const;
    // The client rectangle.
    virtual void GetLayoutRect(wxRect& rect) const;
    virtual void GetPaintRect(wxRect& rect) const;
    // Draws the pane's own content over its background; the base draws nothing.
    virtual void DrawPane(wxDC& dc);
    // True while docked at the top or bottom edge.
    virtual bool IsHorizontalDock() const;
    // The panes dock side by side, never as tabs of one another.
    virtual bool IsTabbedPane() const;

    const wxString& Caption() const { return caption_; }
    int PaneId() const { return paneId_; }
    const wxSize& DefaultSize() const { return defaultSize_; }
    // How the pane manager shows it: its caption and default size, with the
    // close and the minimise (pin) buttons; floatable and resizable.
    wxAuiPaneInfo PaneInfo() const;

private:
    void OnPaint(wxPaintEvent& event);

    wxString caption_;
    wxSize defaultSize_;
    int paneId_ = 0;
};

} // namespace kvx
