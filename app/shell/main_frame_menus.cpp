// The main window's menus and keys: every entry names a command of the
// frame (frame_commands.h), and the keys are the frame's accelerator table.
#include "app/shell/main_frame.h"

#include "appcore/application_look.h"
#include "app/shell/export_bar.h"
#include "app/shell/recent_files_items.h"
#include "appui/window_translation.h"
#include "explorer/pane/explorer_commands.h"
#include "preview/core/player_host.h"

#include <iterator>
#include <wx/menu.h>

namespace kvx {

namespace {

namespace fc = frame_command;

struct FrameMenuEntry {
    unsigned frameCommand;  // 0 for a separator
    const char* text;
    wxItemKind kind = wxITEM_NORMAL;
};

void AppendEntries(wxMenu& menu, std::initializer_list<FrameMenuEntry> entries)
{
    for (const FrameMenuEntry& entry : entries) {
        if (entry.frameCommand == 0) menu.AppendSeparator();
        else
            menu.Append(fc::IdOf(entry.frameCommand), entry.text, CMainFrame::GetMessageString(entry.frameCommand),
                        entry.kind);
    }
}

// The keys of the whole window. Enter is left to the control that has the
// focus, and Ctrl+C, X, V, Z, Y and A to the text boxes and the shape
// editor, which has its own. Ctrl+Q quits, as everywhere on the desktop.
struct Key {
    int flags;
    int code;
    unsigned number;
};
constexpr Key kKeys[] = {
    {wxACCEL_NORMAL, WXK_F4, fc::kExportFlaFlex},
    {wxACCEL_NORMAL, WXK_F2, fc::kExportResources},
    {wxACCEL_NORMAL, WXK_F7, fc::kExportHtml5},
    {wxACCEL_CTRL, 'E', fc::kEdit},
    {wxACCEL_CTRL | wxACCEL_ALT | wxACCEL_SHIFT, WXK_F12, fc::kDeveloperTest},
    {wxACCEL_NORMAL, WXK_F3, fc::kMovieInformation},
    {wxACCEL_NORMAL, WXK_F5, fc::kRefreshFolders},
    {wxACCEL_NORMAL, WXK_F6, fc::kCheckForUpdates},
    {wxACCEL_ALT, 'C', fc::kCheckForUpdates},
};

} // namespace

void CMainFrame::CreateMenuBar()
{
    auto* file = new wxMenu;
    file->Append(wxID_OPEN, "&Open...\tCtrl+O", GetMessageString(kOpenCommand));
    file->AppendSeparator();
    // The keys of these entries are the accelerator table's; GTK would take
    // a key named in a menu before the focused control sees it.
    AppendEntries(*file, {{fc::kEdit, "&Edit\tCtrl+E"}, {fc::kSave, "&Save\tCtrl+S"}, {fc::kSaveAs, "Save &As..."},
                          {fc::kDiscard, "&Discard Changes"}});
    recentMenu_ = new wxMenu;
    FillRecentFilesMenu(*recentMenu_);
    file->AppendSubMenu(recentMenu_, "Recent Files");
    // The list changes as movies open: read again whenever the File menu opens.
    Bind(wxEVT_MENU_OPEN, [this, file](wxMenuEvent& event) {
        event.Skip();
        if (event.GetMenu() == file) FillRecentFilesMenu(*recentMenu_);
    });
    file->AppendSeparator();
    file->Append(wxID_EXIT, "E&xit\tCtrl+Q", GetMessageString(kExitCommand));

    auto* view = new wxMenu;
    AppendEntries(*view, {{fc::kExplorerBar, "Explorer Bar", wxITEM_CHECK},
                          {fc::kExportBar, "Resource Bar", wxITEM_CHECK},
                          {fc::kInformation, "Information", wxITEM_CHECK},
                          {fc::kPropertiesBar, "Properties Bar", wxITEM_CHECK},
                          {0, nullptr},
                          {fc::kResetAllBars, "Reset &All Bars"},
                          {0, nullptr}});
    auto* looks = new wxMenu;
    for (const kvx::ApplicationLook& look : kvx::ApplicationLooks())
        looks->AppendRadioItem(fc::IdOf(unsigned(look.id)), wxString::FromUTF8(look.menuText));
    view->AppendSubMenu(looks, "Application Look");
    // Only when a language may be chosen: not while it is fixed.
    if (wxMenu* languages = CreateLanguageMenu()) view->AppendSubMenu(languages, "Languages");

    // The preview's player commands (zoom and quality), as menu 129 has them.
    auto* player = new wxMenu;
    AppendEntries(*player, {{fc::kPlay, "&Play"}, {fc::kStop, "&Stop"}, {0, nullptr}});
    for (const kvx::PlayerCommandText& command : kvx::kPlayerCommands) {
        if (command.id == kvx::kCmdQualityLow) player->AppendSeparator();
        const bool quality = command.id >= kvx::kCmdQualityLow && command.id <= kvx::kCmdQualityHigh;
        player->Append(fc::IdOf(unsigned(command.id)), command.text, wxString(), quality ? wxITEM_RADIO : wxITEM_NORMAL);
    }
    AppendEntries(*player, {{0, nullptr}, {fc::kBackgroundColor, "&Background Color..."}});

    auto* script = new wxMenu;
    AppendEntries(*script, {{fc::kSourceCode, "&Source Code", wxITEM_RADIO},
                            {fc::kPCode, "&P-Code", wxITEM_RADIO},
                            {fc::kRawData, "&Raw Data", wxITEM_RADIO},
                            {0, nullptr},
                            {fc::kChangeMode, "Change &View"}});

    // The explorer's history and the desktop's places, named as its file
    // manager names them; the explorer pane carries them out.
    namespace cmd = explorer_command;
    auto* go = new wxMenu;
    const std::pair<int, const char*> goItems[] = {
        {cmd::kBack, "&Back\tAlt+Left"}, {cmd::kForward, "&Forward\tAlt+Right"}, {cmd::kUp, "&Up\tAlt+Up"},
        {0, nullptr},                   {cmd::kHome, "&Home"},                   {cmd::kDesktop, "&Desktop"},
        {cmd::kMyDocuments, "D&ocuments"}, {cmd::kMyComputer, "&Computer"},     {cmd::kNetworkPlace, "&Network"},
        {0, nullptr},                   {cmd::kRefresh, "&Refresh"}};
    for (const auto& [id, text] : goItems) {
        if (id) go->Append(id, text, GetMessageString(cmd::CommandNumber(id)));
        else go->AppendSeparator();
    }

    auto* help = new wxMenu;
    AppendEntries(*help, {{fc::kHelpTopics, "&Help Topics\tF1"},
                          {0, nullptr},
                          {fc::kIntroMovie, "Korvex &Intro"},
                          {fc::kQuickStartGuide, "&Quick Start Guide"},
                          {0, nullptr},
                          {fc::kCheckForUpdates, "&Check for Updates\tF6"},
                          {fc::kUpdateSettings, "&Update Configuration..."},
                          {0, nullptr},
                          {fc::kAboutLame, "About &LAME MP3 Encoder..."},
                          {fc::kAbout, "&About Korvex"}});

    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(view, "&View");
    bar->Append(player, "&Player");
    bar->Append(script, "&ActionScript");
    bar->Append(go, "&Go");
    bar->Append(CExportBar::CreateExportMenu(), "&Export");
    bar->Append(help, "&Help");
    SetMenuBar(bar);

    wxAcceleratorEntry keys[std::size(kKeys) + 1];
    for (size_t i = 0; i < std::size(kKeys); ++i) keys[i].Set(kKeys[i].flags, kKeys[i].code, fc::IdOf(kKeys[i].number));
    keys[std::size(kKeys)].Set(wxACCEL_NORMAL, WXK_F1, kMainWindowHelpId);
    SetAcceleratorTable(wxAcceleratorTable(int(std::size(keys)), keys));
}

} // namespace kvx
