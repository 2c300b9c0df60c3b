/*
 * Gives a dockable panel its window, its description for the AUI manager and its painting.
 * CreatePane must run first, as it stores the caption, id and size that PaneInfo passes on.
 * Painting fills the background and then calls DrawPane, the hook for derived panes.
 */
#include "controls/app_dockable_pane.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace kvx {

bool CAppDockablePane::CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                                  int paneId)
{
    caption_ = caption;
    paneId_ = paneId;
    defaultSize_ = defaultSize;
    // Required by the auto-buffered DC in OnPaint; the background is no longer erased separately,
    // so OnPaint has to cover the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Window ids stay below 32767; the pane's own id can be larger.
    if (!Create(parent, wxID_ANY, wxDefaultPosition, defaultSize, style | wxCLIP_CHILDREN)) return false;
    Bind(wxEVT_PAINT, &CAppDockablePane::OnPaint, this);
    return true;
}

void CAppDockablePane::GetMarginRect(wxRect& rect) const { rect = wxRect(); }

void CAppDockablePane::GetLayoutRect(wxRect& rect) const { rect = GetClientRect(); }

void CAppDockablePane::GetPaintRect(wxRect& rect) const { rect = GetClientRect(); }

void CAppDockablePane::DrawPane(wxDC&) {}

bool CAppDockablePane::IsHorizontalDock() const
{
    wxAuiManager* manager = wxAuiManager::GetManager(const_cast<CAppDockablePane*>(this));
    if (!manager) return false;
    // For a window it doesn't manage, the manager returns an empty pane whose IsOk() is false. A
    // floating pane isn't docked and gives false as well.
    const wxAuiPaneInfo& pane = manager->GetPane(const_cast<CAppDockablePane*>(this));
    if (!pane.IsOk() || !pane.IsDocked()) return false;
    return pane.dock_direction == wxAUI_DOCK_TOP || pane.dock_direction == wxAUI_DOCK_BOTTOM;
}

bool CAppDockablePane::IsTabbedPane() const { return false; }

wxAuiPaneInfo CAppDockablePane::PaneInfo() const
{
    // The name comes from the id, 7 giving "pane7", so ids must differ between panes of one
    // manager. Closing only hides the pane, and it can be shown again.
    return wxAuiPaneInfo()
        .Name(wxString::Format("pane%d", paneId_))
        .Caption(caption_)
        .BestSize(defaultSize_)
        .CloseButton(true)
        .PinButton(true)
        .Floatable(true)
        .Resizable(true)
        .DestroyOnClose(false);
}

// The background shows wherever the pane's content leaves room.
void CAppDockablePane::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(GetClientRect());
    DrawPane(dc);
}

} // namespace kvx
