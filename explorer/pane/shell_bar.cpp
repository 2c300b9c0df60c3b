/*
 * Puts the explorer pane together, with the folder tree above a movable bar and the button strip,
 * notice and file list below it, and routes their commands. Buttons, menus and F5 all arrive in
 * OnCommand, which handles what concerns the tree, the batch list and the favourites and hands the
 * rest to the file list. Some commands can mean the tree or the list; treeCommand_ and menuItem_,
 * set only while a tree menu is at work, tell which. The batch list reports changes of its marks,
 * and both views redraw them later in one go.
 */
#include "explorer/pane/shell_bar.h"

#include "appcore/app_profile.h"
#include "appcore/history_records.h"
#include "appcore/lang_manager.h"
#include "appcore/startup_options.h"
#include "appui/message_beep.h"
#include "appui/message_box.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "controls/notice_strip.h"
#include "explorer/core/file_manager_launch.h"
#include "controls/flat_button.h"
#include "explorer/pane/arrow_pictures.h"
#include "explorer/pane/explorer_commands.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/explorer_places.h"
#include "explorer/pane/explorer_tree.h"
#include "appcore/movie_file_recognition.h"
#include "util/utf.h"

#include <sys/stat.h>
#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/statline.h>
#include <wx/utils.h>

namespace kvx {

namespace {

namespace cmd = explorer_command;

constexpr unsigned kFavoritesTip = 20;         // "Click to add a folder to Favorites, or view favorites. \n..."
constexpr unsigned kFileListed = 242;          // "The file already exists."
constexpr unsigned kSomeFilesListed = 243;     // "Some files already exist in the multi-export list ..."
constexpr unsigned kFolderNotLocated = 62107;  // "Can not locate the specified folder."
// Favourites beyond this count stay in the record but get no menu item.
constexpr size_t kMaxFavoritesShown = 41;

bool IsBarFolder(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Accepts files as well as folders, unlike IsBarFolder, because a favourite may be either.
bool PathExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

// The part of a command's text after its line feed: its tooltip.
wxString CommandTooltip(unsigned number)
{
    // A text such as "Go back\nBack" gives "Back"; one without a line feed is used whole.
    const wxString whole = LoadLangText(number);
    return whole.Contains('\n') ? whole.AfterFirst('\n') : whole;
}

// Both context menus add to the batch list and to the favourites.
void AppendAddItems(wxMenu& menu)
{
    menu.Append(cmd::kAddToBatch, "Add to Multi-export");
    menu.Append(cmd::kAddToBatchWithFolders, "Add to Multi-export With Subfolder");
    menu.Append(cmd::kAddToFavorites, "Add to Favorites");
}

// A button of the strip: its command, width and picture.
struct ButtonSpec {
    int id;
    // In device-independent pixels, scaled when the button is made.
    int width;
    wxBitmap picture;
};

} // namespace

CShellBar::~CShellBar()
{
    // The batch pad may keep the list after this pane is gone.
    batch_->onMarksChanged = nullptr;
    // The child windows are destroyed by the base class, after the members of this class are gone.
    // The marks belong to the batch list, so both views have to let go of them now.
    if (tree_) tree_->SetMarks(nullptr);
    if (list_) list_->SetMarks(nullptr);
    // A pane that failed before its list was made has nothing to store and must not overwrite the
    // saved settings.
    if (!list_) return;
    kvx::ProfileStore& profile = kvx::AppProfile();
    profile.SetInt(CExplorerList::kProfileSection, kExtendedStyle, list_->GetExtendedStyleBits());
    profile.SetInt(kBarSection, kSplitterPos, splitter_.y);
}

bool CShellBar::CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                           int paneId)
{
    if (!CAppDockablePane::CreatePane(parent, caption, defaultSize, style, paneId)) return false;
    const kvx::ProfileStore& profile = kvx::AppProfile();

    splitter_.SetBarSize(kSplitterBar);
    splitter_.SetHeight(kSplitterBar);
    // Read before the first LayoutSplit, which places the tree and the lower part by this value.
    splitter_.y = profile.GetInt(kBarSection, kSplitterPos, kDefaultSplitterPos);
    // The raw pointers own nothing: once created, the tree and the list are child windows and are
    // destroyed with their parent.
    tree_ = new CExplorerTree;
    if (!tree_->Create(this, 1)) return false;
    auto* lower = new wxPanel(this);
    lower_ = lower;
    auto* strip = new wxPanel(lower);
    strip->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    CreateButtons(strip);
    auto* notice = new CNoticeStrip;
    if (!notice->Create(lower)) return false;
    list_ = new CExplorerList;
    if (!list_->Create(lower, 2)) return false;
    list_->SetNotice(notice);
    auto* lowerSizer = new wxBoxSizer(wxVERTICAL);
    lowerSizer->Add(strip, 0, wxEXPAND);
    lowerSizer->Add(notice, 0, wxEXPAND);
    lowerSizer->Add(list_, 1, wxEXPAND);
    lower->SetSizer(lowerSizer);

    // Joined before any folder is selected, since selecting one makes the tree fill this list at
    // once.
    tree_->SetFileList(list_);
    list_->SetTree(tree_);
    list_->SetExtendedStyleBits(profile.GetInt(CExplorerList::kProfileSection, kExtendedStyle, 0));
    list_->InitColumns();
    // Only handed over here; the tree has no items until RebuildTree runs.
    tree_->SetPlaces(DefaultExplorerPlaces());
    tree_->SetMarks(&batch_->Marks());
    list_->SetMarks(&batch_->Marks());
    // Set after both views exist, because the refresh uses them without a check.
    batch_->onMarksChanged = [this] { RequestMarksRefresh(); };
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        LayoutSplit();
    });
    Bind(wxEVT_LEFT_DOWN, &CShellBar::OnSplitterMouse, this);
    Bind(wxEVT_MOTION, &CShellBar::OnSplitterMouse, this);
    LayoutSplit();

    // Command events climb from child windows to their parents, so the strip's buttons and menus
    // opened on the list end up here too.
    Bind(wxEVT_BUTTON, &CShellBar::OnCommand, this, cmd::kBase, cmd::kLast);
    Bind(wxEVT_MENU, &CShellBar::OnCommand, this, cmd::kBase, cmd::kLast);
    Bind(wxEVT_UPDATE_UI, &CShellBar::OnUpdateCommand, this, cmd::kBase, cmd::kLast);
    tree_->Bind(wxEVT_TREE_ITEM_MENU, &CShellBar::OnTreeMenu, this);
    list_->Bind(wxEVT_CONTEXT_MENU, &CShellBar::OnListMenu, this);
    // The keys reach the list's rows window, a child of the list.
    for (wxWindow* part : list_->GetChildren()) part->Bind(wxEVT_KEY_DOWN, &CShellBar::OnListKey, this);
    // F5 works wherever the focus is in the pane; the keys that act on a file are kept out of this
    // table and handled in OnListKey.
    wxAcceleratorEntry keys[] = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F5, cmd::kRefresh)};
    SetAcceleratorTable(wxAcceleratorTable(1, keys));
    return true;
}

void CShellBar::LayoutSplit()
{
    const wxSize client = GetClientSize();
    // A pane with no area, or one without its children yet, is left alone, so the stored bar
    // position is not squeezed into a useless range.
    if (!tree_ || !lower_ || client.x < 1 || client.y < 1) return;
    wxRect margin;
    GetMarginRect(margin);
    splitter_.x = 0;
    splitter_.width = client.x;
    // The bar stays clear of the pane's margin and its lower edge by 2 pixels. A margin of 20 rows
    // from the top has its bottom at 19, so the lowest position is 19 + 1 + 2 = 22; a client
    // height of 400 gives 398 as the other limit.
    splitter_.SetRange(margin.GetBottom() + 1 + 2, client.y - 2);
    // The tree starts at 0 and so ends just above the bar. At least one pixel is kept here and for
    // the lower part, as a height of zero or less is no usable size.
    tree_->SetSize(0, 0, client.x, std::max(splitter_.y, 1));
    const int below = splitter_.GetBottom() + 1;
    lower_->SetSize(0, below, client.x, std::max(client.y - below, 1));
    Refresh();
}

// The bar between the tree and the list: the sizing cursor over it, and a
// press there drags it.
void CShellBar::OnSplitterMouse(wxMouseEvent& event)
{
    event.Skip();
    const bool over = splitter_.Contains(event.GetPosition());
    // Runs on every move over the pane itself, so the usual cursor comes back as soon as the
    // pointer leaves the bar.
    SetCursor(over ? wxCursor(wxCURSOR_SIZENS) : wxNullCursor);
    if (!over || event.GetEventType() != wxEVT_LEFT_DOWN) return;
    if (splitter_.TrackDrag(this, event.GetPosition())) LayoutSplit();
}

// Many changes in a row (a folder added, a selection deleted) cost one
// redraw of the tree and the list.
void CShellBar::RequestMarksRefresh()
{
    // The first change queues the refresh; later ones return here until it has run.
    if (marksRefreshPending_) return;
    marksRefreshPending_ = true;
    CallAfter([this] {
        // Cleared before the work, so a change that arrives during the redraw queues another one
        // instead of being lost.
        marksRefreshPending_ = false;
        tree_->RefreshMarks();
        list_->RefreshMarks();
    });
}

void CShellBar::CreateButtons(wxWindow* strip)
{
    const wxSize icon = FromDIP(wxSize(16, 16));
    const auto art = [&](const wxArtID& id) { return wxArtProvider::GetBitmap(id, wxART_BUTTON, icon); };
    const ButtonSpec left[] = {{cmd::kBack, 22, ArrowPicture(ArrowDirection::Left, icon.x)},
                               {cmd::kForward, 22, ArrowPicture(ArrowDirection::Right, icon.x)},
                               {cmd::kUp, 22, ArrowPicture(ArrowDirection::Up, icon.x)}};
    // Makes one button whose window id is its command, which lets the click arrive as that command
    // and GetButton find it.
    const auto make = [&](const ButtonSpec& spec) {
        auto* button = new wxBitmapButton(strip, spec.id, spec.picture, wxDefaultPosition,
                                          FromDIP(wxSize(spec.width, 22)), wxBORDER_NONE);
        const unsigned number = cmd::CommandNumber(spec.id);
        // The favourites text is used up to its line feed, while the other commands keep their
        // tooltip after it.
        if (spec.id == cmd::kFavorites) button->SetToolTip(LoadLangText(kFavoritesTip).BeforeFirst('\n'));
        else if (spec.id != cmd::kAddToBatchArrow) button->SetToolTip(CommandTooltip(number));
        return button;
    };
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->AddSpacer(FromDIP(4));
    for (const ButtonSpec& spec : left) sizer->Add(make(spec), 0, wxTOP | wxBOTTOM, FromDIP(2));
    sizer->AddSpacer(FromDIP(2));
    sizer->Add(new wxStaticLine(strip, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
               wxEXPAND | wxTOP | wxBOTTOM, FromDIP(5));
    sizer->AddSpacer(FromDIP(3));
    sizer->Add(make({cmd::kFavorites, 33, art(wxART_ADD_BOOKMARK)}), 0, wxTOP | wxBOTTOM, FromDIP(2));
    // Takes all spare width, which keeps the batch buttons at the right edge.
    sizer->AddStretchSpacer();
    sizer->Add(make({cmd::kAddToBatchPane, 36, art(wxART_PLUS)}), 0, wxTOP | wxBOTTOM, FromDIP(2));
    // The add-to-batch button's menu: a flat arrow without a picture or a tip.
    auto* arrow = new FlatBitmapDropDownButton;
    arrow->Create(strip, cmd::kAddToBatchArrow, wxString(), wxDefaultPosition, FromDIP(wxSize(10, 22)),
                  FBS_TRANSPARENT | FBS_DROPDOWN_ARROW);
    sizer->Add(arrow, 0, wxTOP | wxBOTTOM | wxRIGHT, FromDIP(2));
    strip->SetSizer(sizer);
}

void CShellBar::SetListHost(ExplorerListHost* host)
{
    if (list_) list_->SetHost(host);
}

// Searches the pane's descendants by window id; null when no window has it.
wxWindow* CShellBar::GetButton(int commandId) const { return FindWindow(commandId); }

// Menus ------------------------------------------------------------------

std::unique_ptr<wxMenu> CShellBar::CreateTreeMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(cmd::kOpenFolder, "&Open");
    menu->Append(cmd::kExploreFolder, "&Explore");
    menu->AppendSeparator();
    AppendAddItems(*menu);
    menu->AppendSeparator();
    menu->Append(cmd::kRefresh, "&Refresh\tF5");
    // Comes after the items are added, as it works on the labels already in the menu.
    TranslateMenu(menu.get());
    return menu;
}

std::unique_ptr<wxMenu> CShellBar::CreateListMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    // A folder row is opened, a file row played.
    const long row = list_->GetSelectedRow();
    // The row is checked against the model before it is read. Without a valid selection the menu
    // offers Play.
    if (row >= 0 && size_t(row) < list_->Model().Count() && list_->Model().Row(size_t(row)).isFolder)
        menu->Append(cmd::kOpenItem, "&Open");
    else
        menu->Append(cmd::kPlayItem, "&Play...");
    menu->Append(cmd::kExploreItem, "&Explore");
    menu->AppendSeparator();
    menu->Append(cmd::kCopyItem, "&Copy\tCtrl+C");
    menu->Append(cmd::kDeleteItem, "&Delete\tDel");
    menu->Append(cmd::kRenameItem, "&Rename...\tF2");
    menu->AppendSeparator();
    // Greyed while it is not installed, and saying so, as the ribbon's button does.
    menu->Append(cmd::kExtractor, list_->ExtractorInstalled() ? "Tarvolex" : "Tarvolex (not installed)");
    // The check marks are not set here: their state is asked for through OnUpdateCommand, which
    // passes these commands to the list.
    menu->AppendCheckItem(cmd::kMovieInformation, "Movie &Information...");
    menu->AppendSeparator();
    menu->AppendCheckItem(cmd::kFullRowSelect, "&Full Row Select");
    menu->AppendCheckItem(cmd::kGridLines, "&Grid Lines");
    menu->AppendSeparator();
    AppendAddItems(*menu);
    TranslateMenu(menu.get());
    return menu;
}

std::unique_ptr<wxMenu> CShellBar::CreateBatchMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(cmd::kAddToBatch, "Add to Multi-export");
    menu->AppendSeparator();
    menu->Append(cmd::kAddToBatchWithFolders, "Add to Multi-export With Subfolder");
    TranslateMenu(menu.get());
    return menu;
}

std::unique_ptr<wxMenu> CShellBar::CreateFavoritesMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(cmd::kAddToFavorites, "&Add to Favorites");
    // The browser cache of the Windows program has no counterpart here.
    menu->Append(cmd::kInternetCache, "&Internet Cache Folder")->Enable(false);
    // Translated before the favourites are added, so that folder names are not treated as menu
    // texts.
    TranslateMenu(menu.get());
    menu->AppendSeparator();
    const std::vector<std::string>& favorites = GetFavoriteRecord().GetRecords();
    // The id carries the index in the record: the third favourite gets kFavoriteFirst + 2. The
    // menu is therefore built anew for each opening and must not be kept while the record changes.
    for (size_t i = 0; i < favorites.size() && i < kMaxFavoritesShown; ++i)
        menu->Append(cmd::kFavoriteFirst + int(i), wxString::FromUTF8(DisplayText(favorites[i])));
    return menu;
}

void CShellBar::OnTreeMenu(wxTreeEvent& event)
{
    // The item right-clicked is selected, and the menu's commands act on it.
    const wxTreeItemId item = event.GetItem();
    if (item.IsOk()) tree_->SelectItem(item);
    const std::unique_ptr<wxMenu> menu = CreateTreeMenu();
    // Set before the menu opens, because its update events ask TreeCommandFolder which folder is
    // meant.
    menuItem_ = item;
    treeCommand_ = true;
    // Returns the chosen id instead of sending a command, so the command runs below while the item
    // and the flag are still set.
    const int id = tree_->GetPopupMenuSelectionFromUser(*menu, event.GetPoint());
    if (id != wxID_NONE) RunTreeCommand(id, item);
    treeCommand_ = false;
    menuItem_ = wxTreeItemId();
}

// Runs a command as if chosen from the tree's menu on this item. The event is handled before
// ProcessWindowEvent returns, so the flag covers the whole of OnCommand. The former values are put
// back rather than cleared, because OnTreeMenu calls this with its own still set.
void CShellBar::RunTreeCommand(int id, const wxTreeItemId& item)
{
    const wxTreeItemId previous = menuItem_;
    const bool wasTreeCommand = treeCommand_;
    menuItem_ = item;
    treeCommand_ = true;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
    menuItem_ = previous;
    treeCommand_ = wasTreeCommand;
}

void CShellBar::OnListMenu(wxContextMenuEvent& event)
{
    wxPoint point = event.GetPosition();
    // From the keyboard: the list's top-left corner.
    point = point == wxDefaultPosition ? wxPoint(0, 0) : list_->ScreenToClient(point);
    const std::unique_ptr<wxMenu> menu = CreateListMenu();
    // Opened on the list with treeCommand_ unset, so the commands shared with the tree act on the
    // selected row.
    list_->PopupMenu(menu.get(), point);
}

// The keys of the list menu's commands work in the list alone: Delete in the
// tree must not remove the list's file.
void CShellBar::OnListKey(wxKeyEvent& event)
{
    const int modifiers = event.GetModifiers();
    int id = 0;
    if (event.GetKeyCode() == WXK_DELETE && modifiers == wxMOD_NONE) id = cmd::kDeleteItem;
    else if (event.GetKeyCode() == WXK_F2 && modifiers == wxMOD_NONE) id = cmd::kRenameItem;
    else if (event.GetKeyCode() == 'C' && modifiers == wxMOD_CONTROL) id = cmd::kCopyItem;
    // Other keys go on to the list, which needs them for moving and searching.
    if (!id) {
        event.Skip();
        return;
    }
    // The list is asked for the command's state just as a menu would ask, so a key does nothing
    // where the menu item would be greyed. The key counts as used either way.
    wxUpdateUIEvent state(id);
    list_->UpdateCommand(state);
    if (state.GetEnabled()) list_->RunCommand(id);
}

void CShellBar::OnFavoritesButton()
{
    wxWindow* button = GetButton(cmd::kFavorites);
    const std::unique_ptr<wxMenu> menu = CreateFavoritesMenu();
    // The button lies in the strip, not directly in the pane, so its corner goes through screen
    // coordinates. The menu lives until PopupMenu returns.
    PopupMenu(menu.get(), ScreenToClient(button->GetScreenRect().GetBottomLeft()));
}

void CShellBar::OnBatchArrow()
{
    if (list_->GetSelectedRow() < 0) return;
    // The menu hangs from the wide add button, not from the narrow arrow that opened it, so the
    // two look like one control.
    wxWindow* button = GetButton(cmd::kAddToBatchPane);
    const std::unique_ptr<wxMenu> menu = CreateBatchMenu();
    const wxPoint corner = ScreenToClient(button->GetScreenRect().GetBottomLeft());
    PopupMenu(menu.get(), corner);
}

// Commands ---------------------------------------------------------------

void CShellBar::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case cmd::kBack: tree_->GoBack(); break;
    case cmd::kForward: tree_->GoForward(); break;
    case cmd::kUp: GoUp(); break;
    case cmd::kFavorites: OnFavoritesButton(); break;
    case cmd::kAddToBatchArrow: OnBatchArrow(); break;
    case cmd::kRefresh: RefreshTree(); break;
    case cmd::kHome:
    case cmd::kMyDocuments:
    case cmd::kDesktop:
    case cmd::kMyComputer: GoToSpecialFolder(event.GetId()); break;
    case cmd::kOpenFolder:
    case cmd::kExploreFolder: OpenFolder(); break;
    case cmd::kAddToBatchPane:
        // The button adds without sub-folders and acts on the list whatever the tree shows.
        if (list_->GetSelectedRow() >= 0) AddListSelectionToBatch(false);
        break;
    case cmd::kAddToBatch:
    case cmd::kAddToBatchWithFolders: {
        wxBusyCursor wait;
        const bool withSubfolders = event.GetId() == cmd::kAddToBatchWithFolders;
        // The same ids come from the tree's menu, the list's menu and the arrow's menu; only the
        // first has the flag set.
        if (!treeCommand_) {
            AddListSelectionToBatch(withSubfolders);
            break;
        }
        const std::string folder = TreeCommandFolder();
        // The root is no folder and gives an empty path, so the command does nothing there.
        if (folder.empty()) break;
        CollectFolderFiles(folder, withSubfolders);
        if (!withSubfolders) tree_->RefreshSelectedFolder();
        break;
    }
    case cmd::kAddToFavorites: AddToFavorites(); break;
    default:
        // What the list does not know either is passed on to the windows above the pane.
        if (!list_->RunCommand(event.GetId())) event.Skip();
        break;
    }
}

void CShellBar::OnUpdateCommand(wxUpdateUIEvent& event)
{
    // Both batch buttons need a selected row, and are off while the list reports an FLV or MP4
    // video.
    const bool listSelection = list_->GetSelectedRow() >= 0;
    const bool videoInUse = list_->GetVideoFileType() == kvx::VideoFileKind::Flv ||
                            list_->GetVideoFileType() == kvx::VideoFileKind::Mp4;
    switch (event.GetId()) {
    case cmd::kAddToBatchPane:
    case cmd::kAddToBatchArrow: event.Enable(listSelection && !videoInUse); break;
    case cmd::kInternetCache:
    case cmd::kNetworkPlace: event.Enable(false); break;
    case cmd::kOpenFolder:
    case cmd::kExploreFolder: event.Enable(!TreeCommandFolder().empty()); break;
    case cmd::kBack:
    case cmd::kForward:
        // Buttons stay enabled and beep at the ends; menu items follow the history.
        if (dynamic_cast<wxMenu*>(event.GetEventObject()))
            event.Enable(event.GetId() == cmd::kBack ? tree_->History().CanGoBack() : tree_->History().CanGoForward());
        break;
    default: list_->UpdateCommand(event); break;
    }
}

// The item of an open tree menu goes before the selection; the root, or no item at all, gives an
// empty string.
std::string CShellBar::TreeCommandFolder() const
{
    std::string folder;
    if (!tree_->GetItemPath(menuItem_.IsOk() ? menuItem_ : tree_->GetSelection(), folder)) folder.clear();
    return folder;
}

// Climbs the tree, not the path: from a place such as a mounted medium the next step is the root,
// even though its path has folders above it. At the root there is no parent and a beep sounds.
void CShellBar::GoUp()
{
    const wxTreeItemId selected = tree_->GetSelection();
    const wxTreeItemId parent = selected.IsOk() ? tree_->GetItemParent(selected) : wxTreeItemId();
    if (!parent.IsOk()) {
        MessageBeep();
        return;
    }
    tree_->SelectItem(parent);
    tree_->EnsureVisible(parent);
}

void CShellBar::GoToSpecialFolder(int id)
{
    std::string folder = id == cmd::kHome          ? wxGetHomeDir().utf8_string()
                         : id == cmd::kMyDocuments ? DocumentsFolder()
                         : id == cmd::kDesktop     ? DesktopFolder()
                                                   : "/";
    if (!IsBarFolder(folder)) {
        MessageBoxFormatId(wxOK | wxICON_ERROR, kFolderNotLocated, {});
        return;
    }
    // A folder the tree cannot reach is tried through its parents.
    while (!tree_->SelectPath(folder).IsOk()) {
        // "/a/b" is shortened to "/a" and then to "/", where slash is 0 and substr would give an
        // empty path. Failing at "/" ends the loop, which could otherwise not get shorter.
        const size_t slash = folder.rfind('/');
        if (slash == std::string::npos || folder == "/") break;
        folder = slash == 0 ? "/" : folder.substr(0, slash);
    }
}

void CShellBar::RefreshTree()
{
    // The rebuild stores the selected folder and, with this option off,
    // selects it again.
    CStartupOptions& options = GetStartupOptions();
    const int kept = options.openLastBrowsingFolder;
    options.openLastBrowsingFolder = 0;
    tree_->RebuildTree();
    // The options object is shared by the program, so the user's own setting has to be put back
    // after the rebuild.
    options.openLastBrowsingFolder = kept;
}

void CShellBar::OpenFolder()
{
    const std::string folder = TreeCommandFolder();
    if (!folder.empty()) kvx::OpenInFileManager(folder);
}

// Batch export ---------------------------------------------------------------

void CShellBar::CollectFolderFiles(const std::string& folder, bool withSubfolders)
{
    const kvx::CollectResult result = withSubfolders ? kvx::CollectFolderFilesRecursive(folder, *batch_)
                                                     : kvx::CollectFolderFiles(folder, *batch_);
    // One message for the whole folder, however many of its files were listed before.
    if (result.metListed) MessageBoxFormatId(wxOK | wxICON_INFORMATION, kSomeFilesListed, {});
}

void CShellBar::AddFileToBatch(const std::string& path)
{
    // A file that is no SWF movie is passed over without a message.
    if (!kvx::IsSwfMovieFile(path)) return;
    const int index = batch_->FindItemText(path);
    if (index < 0) {
        batch_->AddItem(path);
        return;
    }
    // A file is not listed twice; its present entry is clicked in the batch list and the message
    // says why nothing was added.
    batch_->ClickEntry(size_t(index), false, false);
    MessageBoxFormatId(wxOK | wxICON_INFORMATION, kFileListed, {});
}

void CShellBar::AddListSelectionToBatch(bool withSubfolders)
{
    std::string path;
    if (!list_->GetItemPath(list_->GetSelectedRow(), path)) return;
    // A folder row is collected whole. A file row is added only by the plain command, as the one
    // with sub-folders has no meaning for a file.
    if (IsBarFolder(path)) {
        CollectFolderFiles(path, withSubfolders);
        if (!withSubfolders) tree_->RefreshSelectedFolder();
    } else if (!withSubfolders) {
        AddFileToBatch(path);
    }
}

// The list's selected row comes first, unless the command came from the tree's menu; without one
// the tree's folder is taken. A selected row whose file has vanished adds nothing, rather than
// quietly adding the tree's folder instead.
void CShellBar::AddToFavorites()
{
    std::string path;
    if (!treeCommand_ && list_->GetItemPath(list_->GetSelectedRow(), path)) {
        if (!PathExists(path)) return;
    } else if (!tree_->GetItemPath(menuItem_.IsOk() ? menuItem_ : tree_->GetSelection(), path) || !IsBarFolder(path)) {
        return;
    }
    GetFavoriteRecord().AddRecord(path);
}

} // namespace kvx
