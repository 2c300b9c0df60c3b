#include "app/shell/main_frame.h"

#include "appcore/app_folders.h"
#include "appcore/app_profile.h"
#include "appcore/lang_manager.h"
#include "appcore/option_values.h"
#include "appcore/application_look.h"
#include "appcore/frame_placement.h"
#include "appcore/movie_status_texts.h"
#include "app/shell/content_pane.h"
#include "app/shell/decompiler_ribbon.h"
#include "app/shell/export_bar.h"
#include "app/shell/main_frame_explorer_host.h"
#include "app/shell/main_frame_tree_host.h"
#include "app/shell/open_path.h"
#include "app/shell/quick_open_box.h"
#include "app/shell/test_import_dialog.h"
#include "appui/first_paint.h"
#include "appui/message_box.h"
#include "appui/window_placement.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "browser/pane/resource_bar.h"
#include "controls/color_mixer_bar.h"
#include "controls/splash_window.h"
#include "app/shell/main_frame_selection_views.h"
#include "preview/core/player_host.h"
#include "preview/pane/child_view.h"
#include "preview/pane/player_bar.h"
#include "preview/pane/player_view.h"
#include "browser/core/pending_shape_edits.h"
#include "shapeedit/shape_edit_window.h"
#include "preview/pane/movie_caption.h"
#include "explorer/pane/explorer_commands.h"
#include "explorer/pane/explorer_tree.h"
#include "explorer/pane/shell_bar.h"
#include "util/limits.h"

#include <wx/app.h>
#include <wx/aui/dockart.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/utils.h>

namespace kvx {

namespace {

// The first of the looks shaded down (pale blue, black, silver, aqua).
constexpr int kFirstShadedDownLook = 776;
constexpr char kPlacementName[] = "Main";
constexpr char kIntroMovie[] = "Korvex Intro.swf";
constexpr unsigned kIdleMessage = 57345;  // "Ready"
constexpr unsigned kNestingLeftOut = 62212;  // "Sprites nested deeper than %d levels are left out ..."

wxColour Colour(uint32_t rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

wxString DataFile(const char* name) { return wxString::FromUTF8(kvx::DataFolder() + "/" + name); }

} // namespace

CMainFrame::CMainFrame() : panes_(nullptr), look_(kvx::ReadApplicationLook(kvx::AppProfile()))
{
#ifdef __WXGTK3__
    // wxGTK would hold the first show back until the window manager names
    // its frame sizes, laying the window out at 2x1 pixels meanwhile: the
    // menu bar then asks GTK for a negative width, and the position given at
    // creation is lost. Shown at once, the window keeps its position;
    // KeepPlacedSize undoes the growth by the frame that follows.
    m_deferShow = false;
#endif
}

CMainFrame::~CMainFrame() { panes_.UnInit(); }

CProgressStatusBar* CMainFrame::GetStatusBar() const
{
    return static_cast<CProgressStatusBar*>(wxFrame::GetStatusBar());
}

bool CMainFrame::LoadFrame()
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const kvx::FramePlacement placement =
        kvx::ReadMainFramePlacement(kvx::AppProfile(), screen.GetWidth(), screen.GetHeight());
    const kvx::ScreenRect& r = placement.rect;
    showMaximized_ = placement.maximized;
    if (!Create(nullptr, wxID_ANY, kvx::AppName(), wxPoint(r.left, r.top), wxSize(r.right - r.left, r.bottom - r.top),
                wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN, kWindowName))
        return false;
    // What shows of the window before its first drawing.
    SetFirstPaintColour(*this, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    TrackWindowPlacement(this);
    placedRect_ = GetRect();
    Bind(wxEVT_SIZE, &CMainFrame::KeepPlacedSize, this);
    panes_.SetManagedWindow(this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_ICONIZE, &CMainFrame::OnIconize, this);
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        if (!IsIconized()) wasMaximized_ = IsMaximized();
        event.Skip();
    });

    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(this);
    CreateStatusBarElements();
    CreatePreviewArea();
    CreateMenuBar();
    CreateQuickOpenBar();
    CreateRibbon();
    if (!CreatePanes()) return false;
    BindCommands();
    BindSaveCommands();
    BindOptionCommands();
    OnApplicationLook(look_);

    wxIcon icon;
    if (wxFileName::FileExists(DataFile("korvex.png")) && icon.LoadFile(DataFile("korvex.png"), wxBITMAP_TYPE_PNG))
        SetIcon(icon);
    preview_->SetFocus();
    TranslateWindow(this);
    TranslateMenuBar(GetMenuBar());
    return true;
}

// The window manager's frame arrives after the window is shown, and wxGTK
// then grows the window by it to keep the client area: once, the first time
// the window is normal, the placed rectangle, which the frame is part of, is
// put back (a window that starts maximised returns to it).
void CMainFrame::KeepPlacedSize(wxSizeEvent& event)
{
    event.Skip();
#ifdef __WXGTK3__
    if (placedRect_.IsEmpty() || (m_decorSize.top == 0 && m_decorSize.left == 0)) return;
    if (IsMaximized() || IsIconized()) return;
    const wxRect placed = placedRect_;
    placedRect_ = wxRect();
    if (GetRect() != placed) CallAfter([this, placed] { SetSize(placed); });
#endif
}

void CMainFrame::CreateStatusBarElements()
{
    auto* bar = new CProgressStatusBar(this, wxID_ANY);
    SetStatusBar(bar);
    // The message element starts with the idle text, as after any work.
    bar->AddMainElement(LoadLangText(kIdleMessage));
    const kvx::MovieStatusTexts none = kvx::NoMovieStatusTexts();
    bar->AddExtendedElement(kvx::ToWx(none.fileVersion));
    bar->AddExtendedSeparator();
    bar->AddExtendedElement(kvx::ToWx(none.frameRate));
    SetStatusBarPane(0);
}

void CMainFrame::CreatePreviewArea()
{
    preview_ = new kvx::ContentPane;
    preview_->CreatePane(this, TranslatedText(u"Preview"), wxDefaultSize, wxTAB_TRAVERSAL | wxWANTS_CHARS, kPreviewId);
    childView_ = new CChildView;
    if (childView_->Create(preview_, wxID_ANY)) {
        preview_->SetContent(childView_);
        childView_->PlayerBar()->SetVideoInfoCallback([this] { ShowVideoPlayerFacts(); });
        // The message element says what the preview's picture leaves out.
        childView_->Player()->SetLeftOutCallback([this](bool leftOut) {
            if (CProgressStatusBar* bar = GetStatusBar())
                bar->SetMessageText(leftOut ? kvx::ToWx(FormatLangString(kNestingLeftOut,
                                                                         {kvx::GetLimits().spriteNesting.load()}))
                                            : wxString());
        });
    }
    panes_.AddPane(preview_, wxAuiPaneInfo().Name("preview").CenterPane());
}

wxString CMainFrame::GetMessageString(unsigned id)
{
    std::u16string text;
    LoadLangString(text, id);
    return kvx::ToWx(text).BeforeFirst('\n');
}

void CMainFrame::OnApplicationLook(int id)
{
    wxBusyCursor wait;
    const kvx::ApplicationLook& look = kvx::FindApplicationLook(id);
    look_ = look.id;

    auto* art = new wxAuiDefaultDockArt;  // the default art takes the desktop's colours
    if (!look.systemColours) {
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, Colour(look.activeCaption));
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, Colour(look.activeGradient));
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, Colour(look.inactiveCaption));
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, Colour(look.inactiveGradient));
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, Colour(look.captionText));
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, Colour(look.captionText));
        art->SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, Colour(look.background));
        art->SetColour(wxAUI_DOCKART_SASH_COLOUR, Colour(look.background));
    }
    const int gradients[] = {wxAUI_GRADIENT_NONE, wxAUI_GRADIENT_VERTICAL, wxAUI_GRADIENT_HORIZONTAL};
    art->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, gradients[static_cast<int>(look.gradient)]);
    panes_.SetArtProvider(art);
    if (ribbon_) ribbon_->ApplyLook(look);
    // The four shaded-down looks have a style-editor look each; the others
    // take its first.
    if (properties_ && properties_->GetEditor()) {
        const int editorLook = look.id >= kFirstShadedDownLook ? look.id - kFirstShadedDownLook : 0;
        properties_->GetEditor()->SetTabStyle(CColorMixerBar::kTabStyle3D, CColorMixerBar::kTabsOnTop,
                                              LineFillStyleEditor::kDefaultWindowStyle + editorLook);
    }

    unsigned flags = panes_.GetFlags() & ~(wxAUI_MGR_RECTANGLE_HINT | wxAUI_MGR_TRANSPARENT_HINT |
                                           wxAUI_MGR_VENETIAN_BLINDS_HINT | wxAUI_MGR_HINT_FADE);
    flags |= look.smartDocking ? wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_HINT_FADE : wxAUI_MGR_RECTANGLE_HINT;
    panes_.SetFlags(flags);
    panes_.Update();

    if (wxMenuBar* bar = GetMenuBar())
        if (wxMenuItem* item = bar->FindItem(frame_command::IdOf(unsigned(look_)))) item->Check();
    // Stored before the repaint: the player bar reads the look as it paints.
    kvx::WriteApplicationLook(kvx::AppProfile(), look_);
    Refresh();
    Update();
}

bool CMainFrame::OpenIntroMovie()
{
    if (!currentFile_.empty() && wxFileName::FileExists(currentFile_)) return true;
    if (kvx::DataFolder().empty()) return false;
    OpenProgramFolderMovie(kIntroMovie);
    return true;
}

void CMainFrame::OpenProgramFolderMovie(const wxString& name)
{
    const wxString path = wxString::FromUTF8(kvx::DataFolder()) + "/" + name;
    if (wxFileName::FileExists(path)) OpenPathInExplorer(path);
}

std::string CMainFrame::SelectedFolder() const
{
    std::string folder;
    if (!explorer_ || !explorer_->GetFolderTree()->GetSelectedPath(folder)) folder.clear();
    return folder;
}

bool CMainFrame::OpenMovieFile(const std::string& file, bool video, bool fromBatchList)
{
    if (closing_) return false;
    if (CResourceBar* shown = GetResourcePane(); shown && shown->GetResourceTree()) {
        // The edits of the movie shown are saved or dropped first;
        // cancelling keeps it open.
        if (!shown->GetResourceTree()->IsFileLoaded(file) && !SettlePendingReplacements()) return false;
    }
    const wxString path = wxString::FromUTF8(file);
    currentFile_ = path;
    CResourceBar* pane = GetResourcePane();
    kvx::CResourceTree* tree = pane ? pane->GetResourceTree() : nullptr;
    if (!tree) return false;
    const bool lazy = kvx::GetOptionValues().general.browseWithoutParsing != 0;
    if (!tree->IsFileLoaded(file)) {
        if (!(video ? tree->SetCurrentFile(file) : tree->OpenFile(file, lazy))) {
            // The tree shows what was open before it, or nothing.
            currentFile_ = wxString::FromUTF8(tree->GetCurrentPath());
            return false;
        }
        if (!fromBatchList) export_->GetTabs()->SetSelection(0);
    }
    // Another file opened: what was waiting to open is not wanted any more.
    if (IsOpenPending() && pendingOpenPath_ != path) pendingOpen_.Stop();
    // The quick-open box names it, unless a path is being typed there.
    wxWindow* focus = FindFocus();
    if (quickOpen_ && !(focus && quickOpen_->IsDescendant(focus))) ShowOpenFileInQuickOpen();
    return true;
}

CResourceBar* CMainFrame::GetResourcePane() const { return export_ ? export_->GetResourcePane() : nullptr; }

kvx::ResourceTreeHost* CMainFrame::GetTreeHost() const { return treeHost_.get(); }

// The first dropped file is opened; the others are ignored.
void CMainFrame::OnDropFiles(wxDropFilesEvent& event)
{
    if (event.GetNumberOfFiles() > 0) OpenPathInExplorer(event.GetFiles()[0]);
}

void CMainFrame::SavePlacement() { SaveWindowPlacement(this, kPlacementName); }

void CMainFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !closing_ && !SettlePendingReplacements()) {
        event.Veto();
        return;
    }
    if (!IsIconized()) SavePlacement();
    SavePaneLayout();
    Destroy();
}

// Minimising keeps the state the window will come back to.
void CMainFrame::OnIconize(wxIconizeEvent& event)
{
    event.Skip();
    if (!event.IsIconized()) return;
    SavePlacement();
    kvx::AppProfile().SetInt(std::string("Windows\\") + kPlacementName, "showCmd", wasMaximized_ ? 3 : 1);
}

bool CMainFrame::Destroy()
{
    if (closing_) return true;
    closing_ = true;
    pendingOpen_.Stop();
    handoverRetry_.Stop();
    // The tree stops showing its selection before the views go.
    if (CResourceBar* pane = GetResourcePane(); pane && pane->GetResourceTree())
        pane->GetResourceTree()->SetSelectionViews(nullptr);
    if (childView_) childView_->Caption()->SetTree(nullptr);
    // The shape editor lets go of the pending edits, which the frame owns.
    if (childView_ && childView_->EditGraph()) childView_->EditGraph()->Session().SetSink(nullptr);
    // The explorer, the information pane and the export pane (whose resource
    // tree reports to treeHost_) go first, as they hold on to the frame's
    // services while they close.
    for (wxWindow* pane :
         {static_cast<wxWindow*>(explorer_), static_cast<wxWindow*>(information_), static_cast<wxWindow*>(export_)}) {
        if (!pane) continue;
        panes_.DetachPane(pane);
        pane->Destroy();
    }
    explorer_ = nullptr;
    information_ = nullptr;
    infoSheet_ = nullptr;
    export_ = nullptr;
    panes_.UnInit();
    return wxFrame::Destroy();
}

CMainFrame* GetMainFrame() { return wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr; }

bool SelectFolderInExplorer(const wxString& folder)
{
    CShellBar* bar = GetShellBar();
    if (!bar || folder.empty()) return false;
    const std::string path = wxFileName::DirName(folder).GetAbsolutePath().utf8_string();
    return bar->GetFolderTree()->SelectPath(path).IsOk();
}

CShellBar* GetShellBar()
{
    CMainFrame* frame = GetMainFrame();
    return frame && !frame->IsClosing() ? frame->GetShellBar() : nullptr;
}

} // namespace kvx
