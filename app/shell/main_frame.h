// The program's one top-level window: the status bar, the preview area, the
// menu bar and the dockable panes, the saved look and placement, and what
// opens once it is shown.
#pragma once

#include "app/shell/progress_status_bar.h"
#include "controls/pane_manager.h"

#include <memory>
#include <wx/frame.h>

class CAppDockablePane;
class CChildView;
class CColorMixerBar;
class CDlgInfoSheet;
class CMainFrameSelectionViews;
class CExportBar;
class CMainFrameTreeHost;
class CResourceBar;
namespace kvx {
class ContentPane;
class PlaceholderPane;
}

class CMainFrame : public wxFrame {
public:
    // The panes' ids.
    static constexpr int kPreviewId = 59648;
    static constexpr int kExplorerId = 59433;
    static constexpr int kExportId = 144;
    static constexpr int kInformationId = 59435;
    static constexpr int kPropertiesId = 59436;
    // The commands' string ids (description and tooltip).
    static constexpr unsigned kOpenCommand = 57601;
    static constexpr unsigned kExitCommand = 57665;
    // Menu ids; wx keeps them below 32767, where the commands' numbers are not.
    static constexpr int kDeveloperTestMenuId = wxID_HIGHEST + 1;
    static constexpr int kRecentFileMenuId = wxID_HIGHEST + 100;
    static constexpr int kExplorerBarMenuId = wxID_HIGHEST + 2;
    static constexpr int kResourceBarMenuId = wxID_HIGHEST + 3;
    static constexpr int kInformationMenuId = wxID_HIGHEST + 4;
    static constexpr int kPropertiesBarMenuId = wxID_HIGHEST + 5;
    static constexpr int kResetPanesMenuId = wxID_HIGHEST + 6;
    static constexpr char kWindowName[] = "VantrelFrameWnd";

    CMainFrame();
    ~CMainFrame() override;

    // Creates the window from the saved placement and builds its content;
    // false when a part of it could not be made.
    bool LoadFrame();
    // Whether the saved placement asks for a maximised window.
    bool ShowMaximized() const { return showMaximized_; }
    // Opens what the start-up choice names, or the intro movie on the first
    // run; once the window is shown, as this may show a message.
    void FollowStartupChoice();

    CProgressStatusBar* GetStatusBar() const override;
    kvx::PaneManager& Panes() { return panes_; }

    bool CreatePanes();
    void ResetPaneLayout();
    // Shows the pane when hidden (or minimised) and hides it when shown.
    void TogglePane(int paneId);
    bool IsPaneShown(int paneId);
    void OnApplicationLook(int id);
    int CurrentLook() const { return look_; }

    // The intro movie "Korvex Intro.swf" from the data folder, unless a movie
    // is open already; false only when the data folder is unknown.
    bool OpenIntroMovie();
    void OpenProgramFolderMovie(const wxString& name);

    // Until the explorer exists, the frame keeps the folder it would select
    // and opens the file it would select in the resource tree, as the
    // explorer's list will: videos as a bare root, movies lazily when the
    // option "Browse Without Parsing" is on, a file shown already not again.
    void ShowSelectedFolder(const wxString& folder);
    void ShowOpenedMovie(const wxString& path);
    // The resource pane, inside the export pane.
    CResourceBar* GetResourcePane() const;
    // The preview area and the information sheet, which follow the tree's selection.
    CChildView* GetChildView() const { return childView_; }
    CDlgInfoSheet* GetInfoSheet() const { return infoSheet_; }
    const wxString& CurrentFile() const { return currentFile_; }
    const wxString& SelectedFolder() const { return selectedFolder_; }

    bool IsClosing() const { return closing_; }
    bool Destroy() override;

    // The help text of a command for the status bar: the translated
    // description, without the tooltip after its line feed.
    static wxString GetMessageString(unsigned id);

private:
    void CreateStatusBarElements();
    void CreatePreviewArea();
    void CreateMenuBar();
    void OnClose(wxCloseEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnLook(wxCommandEvent& event);
    void OnDeveloperTest(wxCommandEvent& event);
    void OnResetPanes(wxCommandEvent& event);
    void UpdatePaneCommand(wxUpdateUIEvent& event, int paneId);
    // The docking layout is kept in the profile; a stored one replaces the
    // default when it names every pane.
    void SavePaneLayout();
    void RestorePaneLayout();
    CAppDockablePane* PaneById(int paneId) const;
    // The tree's selection drives the preview area and the information sheet.
    void WireSelectionViews();
    void OnDropFiles(wxDropFilesEvent& event);
    void SavePlacement();
    void KeepPlacedSize(wxSizeEvent& event);

    // The rectangle the window was placed at, until the window manager's
    // frame around it is known.
    wxRect placedRect_;
    kvx::PaneManager panes_;
    int look_;
    bool showMaximized_ = false;
    bool closing_ = false;
    // The state to come back to after a minimise.
    bool wasMaximized_ = false;
    kvx::ContentPane* preview_ = nullptr;
    CChildView* childView_ = nullptr;
    kvx::PlaceholderPane* explorer_ = nullptr;
    CExportBar* export_ = nullptr;
    std::unique_ptr<CMainFrameTreeHost> treeHost_;
    kvx::ContentPane* information_ = nullptr;
    CDlgInfoSheet* infoSheet_ = nullptr;
    std::unique_ptr<CMainFrameSelectionViews> selectionViews_;
    CColorMixerBar* properties_ = nullptr;
    wxString currentFile_;
    wxString selectedFolder_;
};

// The main window, or null while there is none.
CMainFrame* GetMainFrame();
// Selects the folder in the explorer; false when it does not exist.
bool SelectFolderInExplorer(const wxString& folder);
