/*
 * Adds to wxAuiManager panes that fold into a toolbar and come back, sizes that survive hiding, a
 * width limit for one pane and tips on caption buttons. The pin button leads through OnPaneButton
 * to MinimizePane, which puts a tool on the bar and notes its id with the pane in minimized_; a
 * click on the tool finds the pane there and restores it. Changes to a wxAuiPaneInfo show only
 * after Update, so the methods that hide or show panes end with it.
 */
#include "controls/pane_manager.h"

#include "appcore/lang_manager.h"
#include "appui/wx_text.h"

#include <vector>
#include <wx/artprov.h>
#include <wx/aui/auibar.h>

namespace kvx {

namespace {

constexpr unsigned kCloseTip = 16032;
constexpr unsigned kAutoHideTip = 16033;
constexpr unsigned kAutoHideAllTip = 16036;

constexpr char kMinimizedBarName[] = "minimized panes";

} // namespace

unsigned CaptionButtonTipId(int button, bool ctrlDown)
{
    switch (button) {
    case wxAUI_BUTTON_CLOSE: return kCloseTip;
    case wxAUI_BUTTON_PIN: return ctrlDown ? kAutoHideAllTip : kAutoHideTip;
    default: return 0;
    }
}

PaneManager::PaneManager(wxWindow* managed) : wxAuiManager(managed)
{
    // wxAuiManager puts itself on the managed window's handler chain, so that window's size and
    // mouse events arrive here.
    Bind(wxEVT_SIZE, &PaneManager::OnManagedSize, this);
    Bind(wxEVT_AUI_PANE_BUTTON, &PaneManager::OnPaneButton, this);
    Bind(wxEVT_AUI_PANE_CLOSE, &PaneManager::OnPaneClose, this);
    // A dock made anew may take up to half the window (wx allows a third), so
    // that a pane shown again gets the width it was dragged to.
    SetDockSizeConstraint(0.5, 0.5);
    Bind(wxEVT_MOTION, &PaneManager::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &PaneManager::OnLeaveWindow, this);
}

PaneManager::~PaneManager() = default;

wxAuiToolBar* PaneManager::MinimizedBar()
{
    if (minimizedBar_) return minimizedBar_;
    // The managed window owns the bar as its child; the bar's pane stays hidden until a pane is
    // minimized.
    minimizedBar_ = new wxAuiToolBar(GetManagedWindow(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_TB_TEXT | wxAUI_TB_HORZ_LAYOUT);
    minimizedBar_->Bind(wxEVT_TOOL, &PaneManager::OnToolClicked, this);
    AddPane(minimizedBar_, wxAuiPaneInfo().Name(kMinimizedBarName).ToolbarPane().Top().Row(1).Hide());
    return minimizedBar_;
}

void PaneManager::KeepSize(wxAuiPaneInfo& info)
{
    // A hidden or floating pane has no docked size to keep, so callers run this before they hide
    // the pane.
    if (info.IsOk() && info.IsShown() && info.IsDocked() && info.window) info.BestSize(info.window->GetSize());
}

void PaneManager::LimitDockWidth(wxWindow* pane, std::function<int()> width)
{
    limitedPane_ = pane;
    dockWidthLimit_ = std::move(width);
}

void PaneManager::OnManagedSize(wxSizeEvent& event)
{
    event.Skip();
    if (!limitedPane_ || !dockWidthLimit_) return;
    const wxAuiPaneInfo& info = GetPane(limitedPane_);
    if (!info.IsOk() || !info.IsShown() || !info.IsDocked() || dockWidthLimit_() >= limitedPane_->GetSize().x) return;
    // wx keeps a dock's width while it has a shown pane; made anew, it takes
    // the pane's best size.
    CallAfter([this] {
        // Asks again, since the pane may have been hidden or resized before this runs. For a limit
        // of 300 a pane 400 wide is hidden and shown again at 300; a narrower one is left alone.
        wxAuiPaneInfo& pane = GetPane(limitedPane_);
        const int width = dockWidthLimit_();
        if (!pane.IsOk() || !pane.IsShown() || width >= limitedPane_->GetSize().x) return;
        pane.Hide();
        Update();
        pane.BestSize(width, limitedPane_->GetSize().y).Show();
        Update();
    });
}

void PaneManager::HidePane(wxWindow* pane)
{
    wxAuiPaneInfo& info = GetPane(pane);
    if (!info.IsOk()) return;
    KeepSize(info);
    info.Hide();
    Update();
}

void PaneManager::OnPaneClose(wxAuiManagerEvent& event)
{
    if (event.GetPane()) KeepSize(*event.GetPane());
    event.Skip();
}

void PaneManager::MinimizePane(wxWindow* pane)
{
    wxAuiPaneInfo& info = GetPane(pane);
    // A pane already on the bar would get a second tool.
    if (!info.IsOk() || IsMinimized(pane)) return;
    KeepSize(info);
    wxAuiToolBar* bar = MinimizedBar();
    const int toolId = nextToolId_++;
    bar->AddTool(toolId, info.caption, wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_TOOLBAR, wxSize(16, 16)),
                 info.caption);
    bar->Realize();
    minimized_[toolId] = pane;
    info.Hide();
    GetPane(bar).Show().BestSize(bar->GetBestSize());
    Update();
}

void PaneManager::RestoreMinimizedPane(wxWindow* pane)
{
    for (auto it = minimized_.begin(); it != minimized_.end(); ++it) {
        if (it->second != pane) continue;
        minimizedBar_->DeleteTool(it->first);
        minimizedBar_->Realize();
        // Erasing inside the loop is fine because the method returns without using the iterator
        // again.
        minimized_.erase(it);
        GetPane(pane).Show();
        // The bar goes with its last tool.
        GetPane(minimizedBar_).Show(!minimized_.empty()).BestSize(minimizedBar_->GetBestSize());
        Update();
        return;
    }
}

void PaneManager::RestoreAllMinimized()
{
    while (!minimized_.empty()) RestoreMinimizedPane(minimized_.begin()->second);
}

bool PaneManager::IsMinimized(wxWindow* pane) const
{
    for (const auto& [toolId, window] : minimized_)
        if (window == pane) return true;
    return false;
}

wxRect PaneManager::PaneButtonRect(wxWindow* pane, int button) const
{
    // Looks among the parts of the last layout; a pane that is hidden or lacks the button gives an
    // empty rectangle.
    for (size_t i = 0; i < m_uiParts.GetCount(); ++i) {
        const wxAuiDockUIPart& part = m_uiParts.Item(i);
        if (part.type == wxAuiDockUIPart::typePaneButton && part.pane && part.pane->window == pane &&
            part.button == button)
            return part.rect;
    }
    return wxRect();
}

void PaneManager::OnPaneButton(wxAuiManagerEvent& event)
{
    if (event.GetButton() != wxAUI_BUTTON_PIN || !event.GetPane()) {
        event.Skip();
        return;
    }
    const wxAuiPaneInfo& pressed = *event.GetPane();
    // Ctrl minimizes the whole side, which a floating pane does not have.
    if (!wxGetKeyState(WXK_CONTROL) || !pressed.IsDocked()) {
        MinimizePane(pressed.window);
        return;
    }
    // Collected first, because MinimizePane may add the bar to the panes being walked and lays
    // them out again.
    std::vector<wxWindow*> side;
    wxAuiPaneInfoArray& panes = GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& pane = panes.Item(i);
        if (pane.IsShown() && pane.IsDocked() && !pane.IsToolbar() && pane.dock_direction == pressed.dock_direction)
            side.push_back(pane.window);
    }
    for (wxWindow* window : side) MinimizePane(window);
}

void PaneManager::OnToolClicked(wxCommandEvent& event)
{
    const auto it = minimized_.find(event.GetId());
    if (it != minimized_.end()) RestoreMinimizedPane(it->second);
}

void PaneManager::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    const wxAuiDockUIPart* part = HitTest(event.GetX(), event.GetY());
    const bool onButton = part && part->type == wxAuiDockUIPart::typePaneButton;
    // Ctrl is read as the pointer moves, so pressing it over a resting pointer changes the tip at
    // the next move.
    SetCaptionTip(onButton ? CaptionButtonTipId(part->button, event.ControlDown()) : 0);
}

void PaneManager::OnLeaveWindow(wxMouseEvent& event)
{
    event.Skip();
    SetCaptionTip(0);
}

void PaneManager::SetCaptionTip(unsigned stringId)
{
    // Motion events come in streams; the same tip is not set over and over.
    if (stringId == shownTip_) return;
    shownTip_ = stringId;
    wxWindow* managed = GetManagedWindow();
    if (!stringId) {
        managed->UnsetToolTip();
        return;
    }
    std::u16string text;
    LoadLangString(text, stringId);
    managed->SetToolTip(ToWx(text));
}

} // namespace kvx
