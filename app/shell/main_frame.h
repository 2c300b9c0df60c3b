// The program's one top-level window: the status bar, the preview area, the
// menu bar and the dockable panes, the saved look and placement, and what
// opens once it is shown.
#pragma once

#include "appcore/handover_protocol.h"
#include "app/shell/frame_commands.h"
#include "app/shell/progress_status_bar.h"
#include "browser/core/modified_movie.h"
#include "controls/pane_manager.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/timer.h>

namespace kvx {

class CAppDockablePane;
class CChildView;
class CColorMixerBar;
class CDlgInfoSheet;
class CMainFrameSelectionViews;
class CExportBar;
class CMainFrameExplorerHost;
class CMainFrameTreeHost;
class CQuickOpenBox;
class CResourceBar;
class DecompilerRibbon;
class CShellBar;

} // namespace kvx
namespace kvx {
class CResourceTree;
class PendingShapeEdits;
class ResourceTreeHost;
class ContentPane;
}

namespace kvx {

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
    // The commands of the frame (frame_commands.h) as their window ids.
    static constexpr int kDeveloperTestMenuId = frame_command::IdOf(frame_command::kDeveloperTest);
    static constexpr int kExplorerBarMenuId = frame_command::IdOf(frame_command::kExplorerBar);
    static constexpr int kResourceBarMenuId = frame_command::IdOf(frame_command::kExportBar);
    static constexpr int kInformationMenuId = frame_command::IdOf(frame_command::kInformation);
    static constexpr int kPropertiesBarMenuId = frame_command::IdOf(frame_command::kPropertiesBar);
    static constexpr int kResetPanesMenuId = frame_command::IdOf(frame_command::kResetAllBars);
    static constexpr int kSaveMenuId = frame_command::IdOf(frame_command::kSave);
    static constexpr int kSaveAsMenuId = frame_command::IdOf(frame_command::kSaveAs);
    static constexpr int kDiscardMenuId = frame_command::IdOf(frame_command::kDiscard);
    // The quick-open box's Go (Enter in the box) and its list.
    static constexpr int kGoToPathId = frame_command::IdOf(frame_command::kGoToPath);
    // F1 in the main window.
    static constexpr int kMainWindowHelpId = wxID_HIGHEST + 120;
    static constexpr int kQuickOpenListId = frame_command::IdOf(frame_command::kQuickOpenList);
    // How often the pending open is tried (once a second) before it is dropped.
    static constexpr int kPendingOpenAttempts = 30;
    // How soon a hand-over that had to wait is tried again.
    static constexpr int kHandoverRetryMs = 200;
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

    // Opens the file the explorer's list selected in the resource tree:
    // videos as a bare root, movies lazily when the option "Browse Without
    // Parsing" is on, a file shown already not again. False when it did not
    // open: what was open before stays the current file. A file that opens
    // brings the resource tree's tab to the front, unless `fromBatchList`:
    // the batch list stays in front while its items are picked.
    bool OpenMovieFile(const std::string& path, bool video, bool fromBatchList = false);
    // The resource pane, inside the export pane.
    CResourceBar* GetResourcePane() const;
    // What the resource tree and the exports report through.
    kvx::ResourceTreeHost* GetTreeHost() const;
    // The preview area and the information sheet, which follow the tree's selection.
    CChildView* GetChildView() const { return childView_; }
    CColorMixerBar* GetPropertiesPane() const { return properties_; }
    CDlgInfoSheet* GetInfoSheet() const { return infoSheet_; }
    CShellBar* GetShellBar() const { return explorer_; }
    CQuickOpenBox* GetQuickOpenBox() const { return quickOpen_; }
    DecompilerRibbon* GetRibbon() const { return ribbon_; }
    const wxString& CurrentFile() const { return currentFile_; }
    // The folder selected in the explorer's tree; empty without one.
    std::string SelectedFolder() const;
    // A file of the explorer's list was selected and exists (m_bOpenFileExists).
    bool OpenFileExists() const { return openFileExists_; }
    void SetOpenFileExists(bool exists) { openFileExists_ = exists; }

    // What another program handed over: raise the window, select a folder
    // or open a path. While a modal dialog is open or long work pumps the
    // events, the request waits and is tried again a moment later.
    void OnHandover(const kvx::HandoverRequest& request);
    // Opens the path once it shows in the explorer (a file just written),
    // trying once a second until it opens, another file opens, or
    // kPendingOpenAttempts tries have failed.
    void SetPendingOpenPath(const wxString& path);
    bool IsOpenPending() const { return pendingOpen_.IsRunning(); }
    void OnPendingOpenTimer();
    // The quick-open box's Go and its list's selection. A path that does not
    // open is not recorded, and the box shows the file open instead.
    void OnGoToPath();
    void OnQuickOpenSelChange();
    // A favourite folder or recent file; a folder is selected, a file opened.
    void OpenHistoryPath(const wxString& path);

    // Saving the pending replacements (Save): over the opened file, after
    // the overwrite question unless it is switched off; false when nothing
    // was saved.
    bool OnSaveModifications();
    // With `askFirst`, after the overwrite question unless it is switched off.
    bool SaveOverOpenedFile(bool askFirst = true);
    void OnSaveAs();
    void OnDiscardModifications();
    // The movie has replacements not saved yet.
    bool HasPendingReplacements() const;
    // The preview area shows the shape edit window.
    bool IsEditingShape() const;
    // Queues the shape edit under way as a pending replacement (true when
    // there is none); every save and the question before it run it first.
    bool QueueShapeEdit();
    bool ShapeEditorHasUnsavedEdits() const;
    // Modifications or shape edits wait to be saved into the open movie.
    bool HasUnsavedChanges() const;
    // With pending replacements, asks whether to save them (50006): true to
    // go on (saved or dropped), false when the user cancels or saving fails.
    bool SettlePendingReplacements();
    // How a save replaces its target; tests make it fail.
    kvx::MovieFileReplacer& FileReplacer() { return fileReplacer_; }
    // Asks where Save as writes, starting in the folder with the name;
    // empty when cancelled. The system's save dialog unless tests set another.
    using SavePathChooser = std::function<wxString(const wxString& folder, const wxString& name)>;
    void SetSavePathChooser(SavePathChooser chooser) { savePathChooser_ = std::move(chooser); }
    // Asks for the player's background colour, starting at the current one;
    // an invalid colour when cancelled. The colour dialog unless tests set another.
    using ColourChooser = std::function<wxColour(const wxColour& current)>;
    void SetBackgroundChooser(ColourChooser chooser) { backgroundChooser_ = std::move(chooser); }
    // The file a snapshot is saved to, asked in the save dialog; empty when
    // the user cancels. Tests put their own.
    using SnapshotPathChooser = std::function<wxString()>;
    void SetSnapshotPathChooser(SnapshotPathChooser chooser) { snapshotPathChooser_ = std::move(chooser); }

    // A language of the language menu (its command id): the pending
    // replacements are settled, and the program starts again in the new
    // language when the user agrees.
    void OnLanguageCommand(int id);
    // Shows the code view's mode 0 (source), 1 (p-code) or 2 (raw data) and
    // shows the selected script again in it.
    void SetCodeViewMode(int mode);

    bool IsClosing() const { return closing_; }
    bool Destroy() override;
    // The parts that see every command and update event before the frame's
    // own handlers, in this order: the preview area, the explorer pane, the
    // batch-export pane and the shape editor; none once closing began.
    std::array<wxWindow*, 4> CommandParts() const;

    // The help text of a command for the status bar: the translated
    // description, without the tooltip after its line feed.
    static wxString GetMessageString(unsigned id);

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void CreateStatusBarElements();
    void CreatePreviewArea();
    void CreateMenuBar();
    void CreateQuickOpenBar();
    void CreateRibbon();
    void KeepRibbonOnTop();
    // Search Current AS and the search options of the ribbon.
    void BindSearchCommands();
    // Search All AS: the whole movie's scripts, the hits on the Search Results page.
    bool SearchInMovie(const std::string& text, int flags);
    void OnHistoryCommand(wxCommandEvent& event);
    // Opens a movie or video the quick-open box names; true when it is the
    // file open afterwards.
    bool OpenQuickOpenFile(const wxString& path);
    void ShowOpenFileInQuickOpen();
    void RetryHandovers();
    void OnClose(wxCloseEvent& event);
    void OnIconize(wxIconizeEvent& event);
    // The frame's own commands and their update rules.
    void BindCommands();
    void BindHelpCommands();
    void BindSnapshotCommands();
    void OnOpen(wxCommandEvent& event);
    void OnPaneCommand(int paneId);
    void UpdatePaneCommand(wxUpdateUIEvent& event, int paneId);
    void OnBackgroundColor();
    // The video player knows the video: the Movie Info page and the status
    // bar show its codecs and size.
    void ShowVideoPlayerFacts();
    // Commands 102 ("To File") and 103 ("To ClipBoard"): the preview's
    // picture as a BMP file or on the clipboard, in player mode only.
    void SavePreviewSnapshot(bool toFile);
    // The docking layout is kept in the profile; a stored one replaces the
    // default when it names every pane.
    void SavePaneLayout();
    void RestorePaneLayout();
    int ExplorerRoom() const;
    CAppDockablePane* PaneById(int paneId) const;
    // The tree's selection drives the preview area and the information sheet.
    void WireSelectionViews();
    // The sound view answers through the tree; the sound dump warns here.
    void WireSoundView(kvx::CResourceTree& tree);
    void OnDropFiles(wxDropFilesEvent& event);
    void SavePlacement();
    void KeepPlacedSize(wxSizeEvent& event);
    void BindSaveCommands();
    // The title names the open movie, with "*" while it has unsaved changes.
    void UpdateTitle();
    // The options sheet (32821, 109).
    void BindOptionCommands();
    void OnOptions(bool generalPage);
    // Help Topics, the player's snapshots and the MP3 encoder's about box.
    // Edit on a shape opens the shape edit window in the preview area.
    void WireShapeEditor();
    bool EditShape(uint64_t item);
    void OnFinishEdit();
    kvx::CResourceTree* ResourceTree() const;
    // The movie every save copies from; empty (after saying why) when it
    // cannot be made.
    std::string PrepareRebuiltMovie();
    // The explorer list's row of a file a save wrote shows its new size and time.
    void ShowSavedFileInExplorer(const std::string& path);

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
    CShellBar* explorer_ = nullptr;
    std::unique_ptr<CMainFrameExplorerHost> explorerHost_;
    CQuickOpenBox* quickOpen_ = nullptr;
    // The File menu's Recent Files.
    wxMenu* recentMenu_ = nullptr;
    DecompilerRibbon* ribbon_ = nullptr;
    CExportBar* export_ = nullptr;
    std::unique_ptr<CMainFrameTreeHost> treeHost_;
    kvx::ContentPane* information_ = nullptr;
    CDlgInfoSheet* infoSheet_ = nullptr;
    std::unique_ptr<CMainFrameSelectionViews> selectionViews_;
    std::unique_ptr<kvx::PendingShapeEdits> shapeEditSink_;
    CColorMixerBar* properties_ = nullptr;
    wxString currentFile_;
    bool openFileExists_ = false;
    std::vector<kvx::HandoverRequest> waitingHandovers_;
    wxTimer handoverRetry_;
    wxTimer pendingOpen_;
    wxString pendingOpenPath_;
    int pendingOpenAttempts_ = 0;
    kvx::MovieFileReplacer fileReplacer_;
    SavePathChooser savePathChooser_;
    ColourChooser backgroundChooser_;
    SnapshotPathChooser snapshotPathChooser_;
};

// The main window, or null while there is none.
CMainFrame* GetMainFrame();
// Selects the folder in the explorer; false when it is not there.
bool SelectFolderInExplorer(const wxString& folder);
// The explorer pane, or null while there is none.
CShellBar* GetShellBar();

} // namespace kvx
