#include "app/shell/korvex_app.h"

#include "appcore/app_profile.h"
#include "appcore/history_records.h"
#include "appcore/lang_manager.h"
#include "appcore/option_values.h"
#include "appcore/program_options.h"
#include "appcore/startup_options.h"
#include "appcore/command_line.h"
#include "app/shell/handover_listener.h"
#include "app/shell/main_frame.h"
#include "app/shell/open_path.h"
#include "browser/core/component_index.h"
#include "export/core/fla_export_settings.h"
#include "app/shell/test_import_dialog.h"
#include "appui/first_paint.h"
#include "appui/folder_prompt.h"
#include "appui/message_box.h"
#include "appui/modal_dialogs.h"
#include "appui/update_checker.h"
#include "script/code_formatter.h"
#include "browser/core/current_movie.h"
#include "controls/splash_window.h"
#include "util/out_of_memory.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>
#include <wx/evtloop.h>
#include <wx/image.h>

namespace kvx {

namespace {

bool TracingExit()
{
    const char* value = std::getenv("KORVEX_TRACE_EXIT");
    return value && std::strcmp(value, "1") == 0;
}

} // namespace

// A desktop session that ends, or a kill from the terminal, closes the main
// window as the user would, so its settings are saved, whatever is open:
// modal dialogs end, and those that would follow are not shown.
void CTessalyBrowserApp::OnTerminate(int)
{
    auto* app = static_cast<CTessalyBrowserApp*>(wxTheApp);
    app->terminating_ = true;
    kvx::EndModalDialogs();
    app->WakeUpIdle();
}

// The window closes once the code that showed a dialog, or that is pumping
// messages during long work, has returned to the main loop: closing it
// earlier would pull the panes away from under that code.
void CTessalyBrowserApp::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!terminating_ || !started_ || !loop || loop != GetMainLoop() || loop->IsYielding()) return;
    terminating_ = false;
    if (CMainFrame* frame = GetMainFrame()) frame->Close(true);
    else ExitMainLoop();
}

void CTessalyBrowserApp::HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const
{
    if (!kvx::RanOutOfMemory([&] { wxApp::HandleEvent(handler, func, event); })) return;
    std::u16string text;
    LoadLangString(text, 62199);
    kvx::AppMessageBox(text, wxOK | wxICON_ERROR);
}

bool CTessalyBrowserApp::OnInit()
{
    if (InitInstance()) return true;
    // wx skips OnExit after a refused start; the settings are still saved.
    ExitInstance();
    return false;
}

int CTessalyBrowserApp::OnExit()
{
    ExitInstance();
    return wxApp::OnExit();
}

bool CTessalyBrowserApp::InitInstance()
{
    wxInitAllImageHandlers();
    kvx::InstallErrorReporter();
    kvx::TrackModalDialogs();
    SetSignalHandler(SIGTERM, OnTerminate);
    SetSignalHandler(SIGINT, OnTerminate);
    Bind(wxEVT_IDLE, &CTessalyBrowserApp::OnIdle, this);
    kvx::InstallFolderPrompt();

    if (CheckFirstRun(false)) {
        InitLangManagerFromLocale();
        CComponentIndex::GetInstance().StartScan();
    } else {
        CComponentIndex::GetInstance().LoadCache();
        GetLangManager();
    }
    SetAppDisplayName(kvx::AppName());

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(argv[i].utf8_string());
    commandLinePath_ = kvx::CommandLinePath(args);

    kvx::GetOptionValues();
    auto* frame = new CMainFrame;
    SetTopWindow(frame);
    if (!frame->LoadFrame()) {
        CSplashWnd::HideSplashScreen();
        frame->Destroy();
        return false;
    }
    if (frame->ShowMaximized()) frame->Maximize();
    frame->Show();
    // Drawn once (its status bar is drawn with the rest of it) before
    // start-up goes on, which keeps the program from handling events for a
    // while: no part of the window is ever on the screen unpainted.
    WaitForFirstPaint(*frame->GetStatusBar(), CSplashWnd::kFirstPaintLimitMs);
    GetQuickOpenHistory();
    GetFindHistoryRecord();
    GetMultiExportDirRecord();
    // What start-up opens may have to say something: the window is up first,
    // and a message hides the splash.
    frame->FollowStartupChoice();
    if (commandLinePath_) OpenPathInExplorer(wxString::FromUTF8(*commandLinePath_));
    CSplashWnd::HideSplashScreen();
    // The test runs never reach the network (KORVEX_NO_UPDATE_CHECK=1).
    if (!wxGetEnv("KORVEX_NO_UPDATE_CHECK", nullptr)) CheckForUpdatesAtStartup();
    // Another korvex started with a file hands it to this one from now on.
    ListenForHandovers(handover_, kvx::HandoverFolder());
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    started_ = true;
    return true;
}

void CTessalyBrowserApp::ExitInstance()
{
    if (exited_) return;
    exited_ = true;
    const bool trace = TracingExit();
    const auto released = [trace](const char* what) {
        if (trace) std::fprintf(stderr, "korvex: exit: %s\n", what);
    };

    handover_.Stop();
    kvx::ReleaseOptionValues();
    released("options");
    ReleaseProgramOptions();
    released("program options");
    FreeFlaExportSettings();
    released("FLA export settings");
    if (CheckFirstRun(false)) CheckFirstRun(true);
    released("first-run flag");
    DeleteSwfParser();
    released("current movie");
    ReleaseTestImportDlg();
    released("developer test dialog");
    // A check still running is cancelled and its worker joined.
    ReleaseUpdateChecker();
    released("update check");
    CComponentIndex::ReleaseInstance();
    released("component index");
    ReleaseQuickOpenHistory();
    ReleaseFindHistoryRecord();
    ReleaseMultiExportDirRecord();
    ReleaseFavoriteRecord();
    ReleaseRecentFilesRecord();
    released("history records");
    ReleaseStartupOptions();
    released("start-up options");
    FreeLangManager();
    released("language manager");
    CCodeFormatter::ReleaseInstance();
    released("code formatter");
    if (!kvx::AppProfile().Save()) std::fprintf(stderr, "korvex: the settings could not be saved to %s\n",
                                                kvx::AppProfile().Path().c_str());
    released("profile");
}

} // namespace kvx
