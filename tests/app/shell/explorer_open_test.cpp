/*
 * Follows a path from the ways a user or another process can give it (clicks in the explorer,
 * hand-overs, dropped files, the quick-open box, menu commands, a pending open) to the main frame.
 * Each test calls Build() first, acts on the frame, and compares its selected folder, current file
 * or recorded paths with what should have happened. Message boxes and beeps are caught by hooks,
 * so a refusal can be checked without a dialog blocking the test. The histories outlive a single
 * frame, so tests that depend on them clear them.
 */
#include "main_frame_fixture.h"

#include "appcore/app_profile.h"
#include "appcore/history_records.h"
#include "app/shell/handover_listener.h"
#include "app/shell/open_path.h"
#include "app/shell/quick_open_box.h"
#include "appui/message_beep.h"
#include "appui/message_box.h"
#include "browser/pane/resource_bar.h"
#include "browser/pane/resource_tree_view.h"
#include "explorer/pane/explorer_commands.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/explorer_tree.h"
#include "explorer/pane/shell_bar.h"
#include "preview/pane/child_view.h"
#include "preview/pane/movie_caption.h"
#include "support/child_process.h"
#include "support/swf_fixture_builder.h"
#include "modal_helpers.h"
#include "ui_actions.h"

#include <chrono>
#include <fstream>
#include <cstdlib>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::MainFrameTest;

// A folder "T" in the home folder with two movies, a text and a sub-folder;
// message boxes are recorded.
class ExplorerOpenTest : public MainFrameTest {
protected:
    // HOME has to be set, since a path cannot be made from a null pointer. The folder lies
    // directly in the home folder, so the tests can reach it from the explorer's Home item.
    ExplorerOpenTest() : folder(fs::path(std::getenv("HOME")) / "T")
    {
        // A run that broke off may have left the folder behind, and copy_file throws when its
        // target exists.
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        fs::copy_file(IntroPath(), folder / "a.swf");
        fs::copy_file(IntroPath(), folder / "b.swf");
        std::ofstream(folder / "readme.txt") << "text";
        // The hook holds this object, so the destructor has to take it away before the members go.
        // Answering OK lets the code that showed the message carry on.
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long) {
            messages.push_back(text);
            return wxID_OK;
        });
        SetMessageBeepHook([this] { ++beeps; });
        GetQuickOpenHistory().ClearRecords();
        SetReturningUser();
    }
    ~ExplorerOpenTest() override
    {
        kvx::SetMessageBoxPresenter(nullptr);
        SetMessageBeepHook(nullptr);
        GetQuickOpenHistory().ClearRecords();
        // The error code keeps a failed removal from throwing out of the destructor, which would
        // end the whole test program.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    std::string In(const std::string& name) const { return (folder / name).string(); }
    // Tree() and List() go through the frame, so they can be used after Build() and not before.
    CExplorerTree& Tree() { return *frame->GetShellBar()->GetFolderTree(); }
    CExplorerList& List() { return *frame->GetShellBar()->GetFileList(); }
    std::string SelectedRowName()
    {
        const long row = List().GetSelectedRow();
        // No selection is a negative row; cast to size_t it would become a huge index, so it is
        // answered with an empty name.
        return row < 0 ? std::string() : List().Model().Row(size_t(row)).name;
    }
    // Waits, handling events, until the condition holds.
    bool Await(const std::function<bool()>& condition)
    {
        return test::WaitUntil(
            [&] {
                // Events are handled before the condition is asked, so a result that arrives as an
                // event can be seen in the same poll.
                wxTheApp->Yield();
                return condition();
            },
            std::chrono::seconds(20));
    }

    fs::path folder;
    // The texts in the order shown. Tests compare the count as well, to notice a message too many.
    std::vector<wxString> messages;
    int beeps = 0;
};

// Looks at the direct children and takes the first whose text matches exactly. The answer is an
// invalid item when there is none, so callers check IsOk().
wxTreeItemId ChildNamed(const wxTreeCtrl& tree, const wxTreeItemId& item, const wxString& text)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
        if (tree.GetItemText(child) == text) return child;
    return {};
}

TEST_F(ExplorerOpenTest, AUserBrowsesToAFolder_SeesItsMovies_AndSelectingOneFillsTheResourceTree)
{
    CMainFrame& main = Build();
    CExplorerTree& tree = Tree();
    const wxTreeItemId home = ChildNamed(tree, tree.GetRootItem(), "Home");
    ASSERT_TRUE(home.IsOk());
    // The start selected the intro's folder further down.
    tree.ScrollTo(home);
    test::PumpEvents(5);
    wxRect rect;
    // GetBoundingRect fails for an item that is scrolled out of view, hence the scrolling and the
    // pumped events before it. The last argument asks for the rectangle of the text alone, so the
    // middle of it is sure to be on the label.
    ASSERT_TRUE(tree.GetBoundingRect(home, rect, true));
    test::ClickAt(tree, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    EXPECT_EQ(main.SelectedFolder(), folder.parent_path().string());

    // Into T with a double click on its row.
    const auto t = List().Model().Find("T");
    ASSERT_TRUE(t);
    ASSERT_TRUE(List().GetItemRect(long(*t), rect));
    // The last argument makes it a double click; the single click on b.swf further down selects
    // the row and already opens the movie.
    test::ClickAt(List(), rect.GetPosition() + wxPoint(20, rect.height / 2), true);
    ASSERT_TRUE(Await([&] { return main.SelectedFolder() == folder.string(); }));
    std::vector<wxString> names;
    for (long row = 0; row < List().GetItemCount(); ++row) names.push_back(List().GetItemText(row, 0));
    // The sub-folder comes before the movies, and readme.txt is missing because the list leaves
    // out files that are no movies.
    EXPECT_EQ(names, (std::vector<wxString>{"sub", "a.swf", "b.swf"}));
    EXPECT_EQ(List().GetItemText(1, 3).size(), 16u);

    const auto b = List().Model().Find("b.swf");
    ASSERT_TRUE(b);
    ASSERT_TRUE(List().GetItemRect(long(*b), rect));
    test::ClickAt(List(), rect.GetPosition() + wxPoint(20, rect.height / 2));
    kvx::CResourceTree& resources = *main.GetResourcePane()->GetResourceTree();
    EXPECT_EQ(resources.GetCurrentPath(), In("b.swf"));
    EXPECT_EQ(resources.GetItemText(resources.GetRootItem()), u"b.swf");
    EXPECT_TRUE(main.OpenFileExists());
    // Opening a movie by a click must leave the keyboard in the list, so that the user can go on
    // to the next row.
    EXPECT_EQ(wxWindow::FindFocus(), &List());
    test::SaveScreenshot("explorer-opens-a-movie.png");
}

TEST_F(ExplorerOpenTest, HandedOverPaths_SelectAndOpen_BadOnesAreRefused)
{
    CMainFrame& main = Build();
    test::ScratchDir runtime;
    // Declared after the runtime folder, so the server is gone before the folder it listens in is
    // removed.
    kvx::HandoverServer server;
    ASSERT_TRUE(ListenForHandovers(server, runtime.path().string()));
    const std::string sockets = runtime.path().string();

    // SendHandover answers 1 when the path was taken and 0 when it was refused. Being taken does
    // not mean being open yet, so the frame's state is awaited separately.
    EXPECT_EQ(kvx::SendHandover(sockets, kvx::HandoverKind::OpenFile, In("a.swf")), 1);
    ASSERT_TRUE(Await([&] { return main.CurrentFile() == wxString::FromUTF8(In("a.swf")); }));
    EXPECT_EQ(main.SelectedFolder(), folder.string());
    EXPECT_EQ(SelectedRowName(), "a.swf");

    EXPECT_EQ(kvx::SendHandover(sockets, kvx::HandoverKind::SetPath, In("sub")), 1);
    ASSERT_TRUE(Await([&] { return main.SelectedFolder() == In("sub"); }));

    // Two paths that must be turned down: a name of 5000 characters, beyond the 4096 bytes Linux
    // allows a path, and a byte that cannot occur in UTF-8. Afterwards folder and file must be the
    // ones set before.
    EXPECT_EQ(kvx::SendHandover(sockets, kvx::HandoverKind::OpenFile, In(std::string(5000, 'x'))), 0);
    EXPECT_EQ(kvx::SendHandover(sockets, kvx::HandoverKind::OpenFile, In("\xFF.swf")), 0);
    test::PumpEvents();
    EXPECT_EQ(main.SelectedFolder(), In("sub"));
    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(In("a.swf")));

    main.Iconize(true);
    test::PumpEvents();
    // Raise carries no path; it has to bring back the minimised window and nothing else.
    EXPECT_EQ(kvx::SendHandover(sockets, kvx::HandoverKind::Raise, ""), 1);
    EXPECT_TRUE(Await([&] { return !main.IsIconized(); }));
}

TEST_F(ExplorerOpenTest, APathHandedOverWhileADialogIsOpen_OpensOnceItCloses)
{
    CMainFrame& main = Build();
    const wxString path = wxString::FromUTF8(In("a.swf"));
    bool shownBeforeClose = false;
    test::WhenModalShows([&](wxDialog& dialog) {
        // Given to the frame directly, without a socket, so that it surely arrives while the
        // dialog is modal.
        main.OnHandover({kvx::HandoverKind::OpenFile, In("a.swf")});
        // Gives the frame the chance to open the file too early. The result is noted before
        // EndModal, as afterwards the file may rightly open.
        test::PumpEvents(5);
        shownBeforeClose = main.CurrentFile() == path;
        dialog.EndModal(wxID_OK);
    });
    wxDialog dialog(&main, wxID_ANY, "busy");
    dialog.ShowModal();
    EXPECT_FALSE(shownBeforeClose);
    ASSERT_TRUE(Await([&] { return main.CurrentFile() == path; }));
}

TEST_F(ExplorerOpenTest, DroppingThreeFiles_OpensOnlyTheFirst)
{
    // b.swf is dropped first although a.swf comes first by name, so the test can tell the order of
    // the drop from a sorted one.
    CMainFrame& main = Build();
    // The event owns its array of names.
    auto* files = new wxString[3]{wxString::FromUTF8(In("b.swf")), wxString::FromUTF8(In("a.swf")),
                                  wxString::FromUTF8(In("sub"))};
    // The count must match the length of the array, and the array must come from new[], because
    // the event frees it.
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 3, files);
    main.GetEventHandler()->ProcessEvent(drop);
    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(In("b.swf")));
    EXPECT_EQ(SelectedRowName(), "b.swf");
}

TEST_F(ExplorerOpenTest, QuickOpen_RefusesTextsAndMissingPaths_AndRecordsOnlyWhatOpened)
{
    CMainFrame& main = Build();
    CQuickOpenBox& box = *main.GetQuickOpenBox();
    wxComboBox& combo = *box.GetCombo();
    HISTORY_RECORD::CHistoryRecord& history = GetQuickOpenHistory();

    // Enter in the box is Go.
    combo.SetValue(" " + wxString::FromUTF8(In("readme.txt")) + " ");
    test::PressKey(combo, WXK_RETURN);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "\"" + wxString::FromUTF8(In("readme.txt")) +
                               "\" is not a valid file. Please select a swf, flv, or f4v file.");
    EXPECT_TRUE(history.GetRecords().empty());

    combo.SetValue(wxString::FromUTF8(In("a.swf")));
    // Calls what the Go command does directly; Enter was covered above.
    main.OnGoToPath();
    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(In("a.swf")));
    EXPECT_EQ(history.GetRecords(), std::vector<std::string>{In("a.swf")});
    // An opened path joins the history and the box's list, where it is also the selected item.
    EXPECT_EQ(combo.GetStringSelection(), wxString::FromUTF8(In("a.swf")));
    // The movie already open, typed again: nothing happens, nothing is recorded.
    main.OnGoToPath();
    EXPECT_EQ(history.GetRecords().size(), 1u);
    combo.SetValue("  ");
    main.OnGoToPath();
    // One beep in total: the blank text beeped, while the refused text and the movie typed twice
    // did not.
    EXPECT_EQ(beeps, 1);

    // A path picked from the list that has gone is told and forgotten.
    history.AddRecord(In("gone.swf"));
    // The path is put into the history and the box's list by hand, so that both have something to
    // forget.
    const int gone = combo.Append(wxString::FromUTF8(In("gone.swf")));
    combo.SetSelection(gone);
    wxCommandEvent pick(wxEVT_COMBOBOX, CMainFrame::kQuickOpenListId);
    pick.SetEventObject(&combo);
    // SetSelection sends no event, so the one a user's pick would cause is made here and given to
    // the box.
    combo.GetEventHandler()->ProcessEvent(pick);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[1].StartsWith("Failed to open \"" + wxString::FromUTF8(In("gone.swf"))));
    EXPECT_EQ(combo.FindString(wxString::FromUTF8(In("gone.swf"))), wxNOT_FOUND);
    EXPECT_EQ(history.GetRecords(), std::vector<std::string>{In("a.swf")});

    // A movie opened from the explorer: the box names it, not the path typed before.
    List().SetFocus();
    // The list has the focus, as if the user had moved to this row; selecting it opens the movie
    // and must replace the text in the box.
    ASSERT_TRUE(List().SelectFile("b.swf"));
    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(In("b.swf")));
    EXPECT_EQ(combo.GetValue(), wxString::FromUTF8(In("b.swf")));
}

// A full history loses its oldest path, and the box's list its first item
// with it, so the two keep showing the same paths.
TEST_F(ExplorerOpenTest, QuickOpen_FullHistory_DropsTheOldestPathFromTheList)
{
    CMainFrame& main = Build();
    wxComboBox& combo = *main.GetQuickOpenBox()->GetCombo();
    HISTORY_RECORD::CHistoryRecord& history = GetQuickOpenHistory();
    // With room for three, sub, sub2 and sub3 fill the history, and sub4 then pushes out sub. What
    // remains is sub2, sub3, sub4, the oldest first.
    history.SetMaxCount(3);
    const std::string folders[] = {In("sub"), In("sub2"), In("sub3"), In("sub4")};
    for (const std::string& path : folders) {
        fs::create_directories(path);
        combo.SetValue(wxString::FromUTF8(path));
        test::PressKey(combo, WXK_RETURN);
        EXPECT_EQ(main.SelectedFolder(), path);
    }
    EXPECT_EQ(history.GetRecords(), (std::vector<std::string>{In("sub2"), In("sub3"), In("sub4")}));
    std::vector<std::string> listed;
    for (unsigned i = 0; i < combo.GetCount(); ++i) listed.push_back(combo.GetString(i).utf8_string());
    // Compares the order too, as the list and the history are expected to match item by item.
    EXPECT_EQ(listed, history.GetRecords());
    EXPECT_EQ(combo.GetStringSelection(), wxString::FromUTF8(In("sub4")));
    EXPECT_TRUE(messages.empty());
}

// Ctrl+Q has one meaning, the desktop's: even typed in the quick-open box it
// quits instead of going to the box's path.
TEST_F(ExplorerOpenTest, CtrlQ_InTheQuickOpenBox_Quits)
{
    CMainFrame& main = Build();
    wxComboBox& combo = *main.GetQuickOpenBox()->GetCombo();
    combo.SetValue(wxString::FromUTF8(In("a.swf")));
    // The frame may be destroyed while the key is handled. The weak reference turns null then,
    // where the plain reference main would dangle.
    const wxWeakRef<CMainFrame> window(&main);
    combo.SetFocus();
    test::PumpEvents(5);
    wxUIActionSimulator keys;
    keys.Char('q', wxMOD_CONTROL);
    test::PumpEvents();
    // Both states are right here: the window is already gone, or it is marked as closing and waits
    // to be deleted.
    EXPECT_TRUE(!window || window->IsClosing());
    EXPECT_TRUE(GetQuickOpenHistory().GetRecords().empty()) << "the path was not gone to";
    // The fixture must not touch a frame that is going away. ProcessIdle then deletes the windows
    // waiting for it, after which the weak reference has to be null.
    frame = nullptr;
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(window);
}

// A movie that cannot be read (an LZMA movie, a file that is no movie)
// leaves the movie open before it as it was, whether its row is clicked or
// its path typed into the quick-open box: the tree's root, the caption, the
// explorer's selection and the box show that movie, and neither the failed
// file nor a folder joins the recent files.
TEST_F(ExplorerOpenTest, AFileThatFailsToOpen_LeavesTheMovieBeforeIt_AndIsNoRecentFile)
{
    // Both unreadable files are written before the folder is selected, so that the explorer lists
    // them; the wait below makes sure their rows are there.
    test::WriteFile(folder / "camera.swf", {'Z', 'W', 'S', 13, 40, 0, 0, 0, 12, 0, 0, 0, 0x5D, 0, 0, 16, 0, 0, 0});
    std::ofstream(folder / "notes.swf") << "not a movie";
    CMainFrame& main = Build();
    ASSERT_TRUE(SelectFolderInExplorer(wxString::FromUTF8(folder.string())));
    ASSERT_TRUE(Await([&] { return List().Model().Find("notes.swf").has_value(); }));
    const auto clickRow = [&](const std::string& name) {
        const auto row = List().Model().Find(name);
        // A failed ASSERT leaves this lambda, not the test, so the checks after the call still run
        // and report.
        ASSERT_TRUE(row) << name;
        // The click goes to a place on the screen, so the row must be scrolled into view before
        // its rectangle is asked for.
        List().EnsureVisible(long(*row));
        test::PumpEvents(5);
        wxRect rect;
        ASSERT_TRUE(List().GetItemRect(long(*row), rect));
        test::ClickAt(List(), rect.GetPosition() + wxPoint(20, rect.height / 2));
    };
    wxComboBox& combo = *main.GetQuickOpenBox()->GetCombo();
    const auto goTo = [&](const std::string& path) {
        combo.SetValue(wxString::FromUTF8(path));
        // The simulated Return goes to the window with the focus, so the box needs it first, and
        // the pumped events let the change take effect.
        combo.SetFocus();
        test::PumpEvents(5);
        wxUIActionSimulator keys;
        keys.Char(WXK_RETURN);
        test::PumpEvents();
    };
    kvx::CResourceTree& tree = *main.GetResourcePane()->GetResourceTree();
    // Checks each place that shows the open movie. The trace adds the step to a failure, since the
    // same checks run after several steps.
    const auto expectMovieA = [&](const std::string& after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(tree.GetCurrentPath(), In("a.swf"));
        EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), u"a.swf");
        // The full count of children shows that the failed open did not empty the tree while
        // leaving its root in place.
        EXPECT_EQ(tree.GetChildren(tree.GetRootItem()).size(), 12u);
        EXPECT_EQ(main.GetChildView()->Caption()->Layout().Text(), u"a.swf");
        EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(In("a.swf")));
        EXPECT_EQ(SelectedRowName(), "a.swf");
    };
    clickRow("a.swf");
    expectMovieA("a.swf opened");

    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"camera.swf", "The swf file \"camera.swf\" is compressed with LZMA, which this version of Korvex does not read."},
        {"notes.swf", "The swf file \"notes.swf\" is corrupted."},
    };
    for (const auto& c : cases) {
        // Cleared before each action, so the comparison proves that this action alone gave exactly
        // one message.
        messages.clear();
        clickRow(c.name);
        EXPECT_EQ(messages, std::vector<wxString>{c.message});
        expectMovieA(std::string(c.name) + " clicked");

        messages.clear();
        goTo(In(c.name));
        EXPECT_EQ(messages, std::vector<wxString>{c.message});
        expectMovieA(std::string(c.name) + " typed");
        // The path typed is replaced by that of the movie still open, so the box does not name a
        // file that is not shown.
        EXPECT_EQ(combo.GetValue(), wxString::FromUTF8(In("a.swf"))) << "the box shows the movie open";
        EXPECT_TRUE(GetQuickOpenHistory().GetRecords().empty());
    }
    test::SaveScreenshot("failed-open-keeps-the-movie.png");

    // A folder typed into the box is selected, and it is no recent file.
    goTo(In("sub"));
    EXPECT_EQ(main.SelectedFolder(), In("sub"));
    // The movie before is still usable: its parse makes it a recent file,
    // and nothing else is one.
    CResourceTreeView& view = *main.GetResourcePane()->GetTreeView();
    // Expanding the root makes the tree parse the movie, which is the moment it joins the recent
    // files.
    view.Expand(view.ViewItem(tree.GetRootItem()));
    EXPECT_EQ(tree.GetState(), kvx::CResourceTree::State::Parsed);
    // The one message is left from typing notes.swf last; neither the folder nor the parse has
    // added another.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(GetRecentFilesRecord().GetRecords(), std::vector<std::string>{In("a.swf")});
}

TEST_F(ExplorerOpenTest, FavouriteAndRecentCommands_CountFromTheOldest_PastTheEndDoNothing)
{
    CMainFrame& main = Build();
    // These records are shared by the process, so other tests' paths are cleared first, or the
    // positions below would be off.
    GetFavoriteRecord().ClearRecords();
    GetFavoriteRecord().AddRecord(In("sub"));
    GetRecentFilesRecord().ClearRecords();
    GetRecentFilesRecord().AddRecord(In("b.swf"));
    GetRecentFilesRecord().AddRecord(In("a.swf"));
    const auto command = [&](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        main.GetEventHandler()->ProcessEvent(event);
    };
    command(explorer_command::kFavoriteFirst);
    EXPECT_EQ(main.SelectedFolder(), In("sub"));
    // The records are b.swf, then a.swf, so offset 0 stands for b.swf and offset 1 for a.swf.
    command(explorer_command::kRecentFirst + 1);
    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(In("a.swf")));
    // Offset 2 with two recent files and offset 1 with one favourite are both one past the end: no
    // file changes and no message comes.
    command(explorer_command::kRecentFirst + 2);
    command(explorer_command::kFavoriteFirst + 1);
    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(In("a.swf")));
    EXPECT_TRUE(messages.empty());
    // The fixture's destructor clears the quick-open history but not these two, so the test tidies
    // them itself.
    GetFavoriteRecord().ClearRecords();
    GetRecentFilesRecord().ClearRecords();
}

TEST_F(ExplorerOpenTest, TheGoMenu_ReachesTheExplorer)
{
    CMainFrame& main = Build();
    ASSERT_TRUE(SelectFolderInExplorer(wxString::FromUTF8(In("sub"))));
    const auto command = [&](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        main.GetEventHandler()->ProcessEvent(event);
    };
    // Up leads from T/sub to T, and Back returns to T/sub, which leaves T as the place to go
    // forward to.
    command(explorer_command::kUp);
    EXPECT_EQ(main.SelectedFolder(), folder.string());
    command(explorer_command::kBack);
    EXPECT_EQ(main.SelectedFolder(), In("sub"));
    // The enabled state of menu items is refreshed on demand, so it is brought up to date before
    // it is read.
    main.GetMenuBar()->UpdateMenus();
    EXPECT_TRUE(main.GetMenuBar()->IsEnabled(explorer_command::kForward));
    EXPECT_FALSE(main.GetMenuBar()->IsEnabled(explorer_command::kNetworkPlace));
    command(explorer_command::kMyComputer);
    EXPECT_EQ(main.SelectedFolder(), "/");

    // The desktop's places, named as its file manager names them.
    namespace cmd = explorer_command;
    const std::pair<int, const char*> places[] = {{cmd::kHome, "Home"},
                                                  {cmd::kDesktop, "Desktop"},
                                                  {cmd::kMyDocuments, "Documents"},
                                                  {cmd::kMyComputer, "Computer"},
                                                  {cmd::kNetworkPlace, "Network"}};
    // GetLabelText strips the mnemonic mark and the accelerator, so the bare names can be
    // compared.
    for (const auto& [id, label] : places) EXPECT_EQ(wxMenuItem::GetLabelText(main.GetMenuBar()->GetLabel(id)), label);
    EXPECT_EQ(main.GetMenuBar()->GetHelpString(cmd::kMyDocuments), "Goto Documents");
    command(cmd::kHome);
    EXPECT_EQ(main.SelectedFolder(), wxGetHomeDir().utf8_string());
}

TEST_F(ExplorerOpenTest, APendingOpen_StopsAfterItsAttempts_OrWhenAnotherFileOpens)
{
    CMainFrame& main = Build();
    main.SetPendingOpenPath(wxString::FromUTF8(In("later.swf")));
    // Starts at 1 and so makes one try fewer than allowed: with a limit of 5, four tries leave the
    // open pending and the fifth ends it. The timer's handler is called by hand, so the test does
    // not wait for real time.
    for (int i = 1; i < CMainFrame::kPendingOpenAttempts; ++i) main.OnPendingOpenTimer();
    EXPECT_TRUE(main.IsOpenPending());
    main.OnPendingOpenTimer();
    EXPECT_FALSE(main.IsOpenPending());

    main.SetPendingOpenPath(wxString::FromUTF8(In("later.swf")));
    // Opening another file must drop the pending one; otherwise later.swf could replace the user's
    // newer choice once it appeared.
    ASSERT_TRUE(OpenPathInExplorer(wxString::FromUTF8(In("b.swf"))));
    EXPECT_FALSE(main.IsOpenPending());

    // A file that shows up is opened at the next try.
    main.SetPendingOpenPath(wxString::FromUTF8(In("later.swf")));
    // Up to here later.swf did not exist, which is what kept the earlier tries from succeeding.
    fs::copy_file(IntroPath(), folder / "later.swf");
    main.OnPendingOpenTimer();
    EXPECT_FALSE(main.IsOpenPending());
    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(In("later.swf")));
}

} // namespace

} // namespace kvx
