/*
 * Drives the commands of the explorer list, mostly by clicks and key presses, and checks their
 * effect on the files on disk, the rows, the recording host and the messages. The fixture writes
 * two movies and a folder before it builds the pane, so each test starts with them listed. Dialogs
 * that run a loop of their own are answered by an action set up before the command starts. Plain
 * message boxes are not shown: the base fixture collects their texts and returns its current
 * answer.
 */
#include "explorer_pane_fixture.h"

#include "appcore/app_profile.h"
#include "explorer/core/file_operations.h"
#include "explorer/pane/explorer_commands.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/explorer_tree.h"
#include "explorer/pane/tree_change_monitor.h"
#include "modal_helpers.h"
#include "support/explorer_files.h"
#include "support/fixtures.h"
#include "ui_actions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace kvx {

namespace fs = std::filesystem;
namespace cmd = explorer_command;
using namespace std::chrono_literals;

namespace {

// Looks only at the direct children and returns the first of the wanted type, or null; a control
// nested in a panel is not found.
template <typename Control>
Control* ChildOf(wxDialog& dialog)
{
    for (wxWindow* child : dialog.GetChildren())
        if (auto* control = dynamic_cast<Control*>(child)) return control;
    return nullptr;
}

// A modal box that a real key press opens comes after the X server brought
// the key in: the watcher looks for it on a timer, which also runs inside
// the box's own loop.
class ModalWatcher : public wxTimer {
public:
    void Expect(std::function<void(wxDialog&)> action)
    {
        action_ = std::move(action);
        // 250 ticks of 20 ms give the box about five seconds to appear.
        ticksLeft_ = 250;
        Start(20);
    }
    ~ModalWatcher() override
    {
        // A timer still running here has neither met its box nor used up its ticks. Both of those
        // stop it first, so a missing box is reported once.
        if (IsRunning()) ADD_FAILURE() << "no modal box was shown";
    }

private:
    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (!dialog || !dialog->IsModal()) continue;
            // The timer stops before the action runs, because the action can pump events and a
            // further tick would run it again on the same box.
            Stop();
            action_(*dialog);
            return;
        }
        if (--ticksLeft_ > 0) return;
        Stop();
        ADD_FAILURE() << "no modal box was shown";
    }

    std::function<void(wxDialog&)> action_;
    int ticksLeft_ = 0;
};

// a.swf and b.swf with texts of their own, and the folder sub.
class ListCommands : public test::ExplorerPaneTest {
protected:
    ListCommands()
    {
        // The files must exist before Build() so that the first listing has them. Their texts
        // differ, so a test can tell which content ended up under which name.
        std::ofstream(scratch / "T" / "a.swf") << "FWS movie a";
        std::ofstream(scratch / "T" / "b.swf") << "FWS movie b";
        fs::create_directory(scratch / "T" / "sub");
        // The delete tip can be switched off in the profile, which outlives a single test, so the
        // setting is cleared each time.
        kvx::AppProfile().DeleteSection("Tips");
        Build();
        bar->GetFolderTree()->SelectPath(Root());
        test::PumpEvents();
    }
    // The fault is not tied to this object, so it is reset here even when a test ends early.
    ~ListCommands() override { kvx::SetTrashFault(nullptr); }

    CExplorerList& List() { return *bar->GetFileList(); }

    void Click(const std::string& name)
    {
        const auto row = List().Model().Find(name);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(row) << name;
        wxRect rect;
        ASSERT_TRUE(List().GetItemRect(long(*row), rect));
        test::ClickAt(List(), rect.GetPosition() + wxPoint(rect.width / 4, rect.height / 2));
    }
    bool Enabled(int id)
    {
        // Asks the list directly with a fresh event instead of waiting for the toolkit to send
        // one.
        wxUpdateUIEvent state(id);
        List().UpdateCommand(state);
        return state.GetEnabled();
    }
    std::string Selected() { return List().GetSelectedRow() < 0 ? "" : List().Model().Row(size_t(List().GetSelectedRow())).name; }
    // Presses the key in the list, with `action` done in the modal box it opens.
    void PressKeyWithBox(int key, std::function<void(wxDialog&)> action)
    {
        ModalWatcher watcher;
        watcher.Expect(std::move(action));
        test::PressKey(List(), key);
        // The box and its action run inside PumpEvents, and the loop ends once the watcher has
        // stopped. The pump after it lets the command finish its work.
        for (int i = 0; i < 100 && watcher.IsRunning(); ++i) test::PumpEvents(1);
        test::PumpEvents();
    }
    fs::path TrashFiles() const { return fs::path(std::getenv("XDG_DATA_HOME")) / "Trash" / "files"; }
};

TEST_F(ListCommands, RenameOntoAnExistingName_IsRefused_BadNamesKeepTheBoxOpen)
{
    Click("a.swf");
    PressKeyWithBox(WXK_F2, [&](wxDialog& box) {
        auto* edit = ChildOf<wxTextCtrl>(box);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetValue(), "a.swf");
        // Each of these gives a message and leaves the box open for another try. "b.swf" is a
        // valid name, so it passes that check and fails at the rename itself, which makes the
        // fourth message.
        for (const char* bad : {"x/y", "..", "a:b"}) {
            edit->ChangeValue(bad);
            test::ClickButton(box, wxID_OK);
            EXPECT_TRUE(box.IsModal()) << bad;
        }
        edit->ChangeValue("b.swf");
        test::ClickButton(box, wxID_OK);
    });
    ASSERT_EQ(messages.size(), 4u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(messages[i].Contains("Invalid directory/file name")) << messages[i];
    EXPECT_TRUE(messages[3].Contains("Cannot rename \"a.swf\"")) << messages[3];
    EXPECT_EQ(test::ReadText(PathOf("a.swf")), "FWS movie a");
    EXPECT_EQ(test::ReadText(PathOf("b.swf")), "FWS movie b");
}

TEST_F(ListCommands, RenamingTheOpenMovie_MovesItsRow_AndTellsTheTree)
{
    Click("a.swf");
    ASSERT_EQ(host.current, PathOf("a.swf"));
    // The action is set up first, because RunCommand does not return until the box is closed.
    test::WhenModalShows([&](wxDialog& box) {
        ChildOf<wxTextCtrl>(box)->ChangeValue("c d.swf");
        test::ClickButton(box, wxID_OK);
    });
    ASSERT_TRUE(List().RunCommand(cmd::kRenameItem));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(test::ReadText(PathOf("c d.swf")), "FWS movie a");
    EXPECT_EQ(host.current, PathOf("c d.swf"));
    // Each pause adds one and each resume takes one off, so zero means the preview was resumed
    // after the rename.
    EXPECT_EQ(host.pausedNow, 0);
    EXPECT_EQ(Selected(), "c d.swf");
    // The program's own rename brings no reload of the folder.
    test::PumpEvents();
    // Gives the change monitor time to notice the rename; read at once, a count of zero would
    // prove nothing.
    std::this_thread::sleep_for(400ms);
    test::PumpEvents();
    EXPECT_EQ(bar->GetFolderTree()->GetChangeMonitor()->Reloads(), 0);
}

TEST_F(ListCommands, DeleteMovesTheFileToTheTrash_AndTheTipCanBeSwitchedOff)
{
    ASSERT_NE(std::getenv("XDG_DATA_HOME"), nullptr);
    Click("a.swf");
    bool tipShown = false;
    PressKeyWithBox(WXK_DELETE, [&](wxDialog& tip) {
        tipShown = true;
        auto* check = ChildOf<wxCheckBox>(tip);
        ASSERT_NE(check, nullptr);
        check->SetValue(true);
        test::ClickButton(tip, wxID_OK);
    });
    EXPECT_TRUE(tipShown);
    EXPECT_FALSE(fs::exists(PathOf("a.swf")));
    EXPECT_EQ(test::ReadText(TrashFiles() / "a.swf"), "FWS movie a");
    EXPECT_FALSE(List().Model().Find("a.swf"));
    // The ticked check box is stored as 0; the fallback of 1 would show that nothing was written.
    EXPECT_EQ(kvx::AppProfile().GetInt("Tips", "Delete File", 1), 0);
    // The open movie is gone: Save and Discard have nothing to work on.
    EXPECT_EQ(host.openFileExists, 0);

    // With the tip off no box opens, so a plain key press without a watcher is enough.
    Click("b.swf");
    test::PressKey(List(), WXK_DELETE);
    EXPECT_FALSE(fs::exists(PathOf("b.swf")));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ListCommands, AFailingTrash_IsTold_AndTheFileStays)
{
    // The fault answers true for every path, so each move to the trash fails.
    kvx::SetTrashFault([](const std::string&) { return true; });
    Click("b.swf");
    test::PressKey(List(), WXK_DELETE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(test::ReadText(PathOf("b.swf")), "FWS movie b");
    EXPECT_TRUE(List().Model().Find("b.swf"));
    // The host starts at -1, so 1 shows that the list told it the open file is still there.
    EXPECT_EQ(host.openFileExists, 1);
}

TEST_F(ListCommands, DeletingAFolder_AsksFirst)
{
    Click("sub");
    // The question goes through the message presenter, which returns this value, so no watcher is
    // needed. The folder must survive a No and go only after the Yes below.
    answer = wxID_NO;
    test::PressKey(List(), WXK_DELETE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Contains("move all its contents")) << messages[0];
    EXPECT_TRUE(fs::is_directory(PathOf("sub")));
    answer = wxID_YES;
    test::PressKey(List(), WXK_DELETE);
    EXPECT_FALSE(fs::exists(PathOf("sub")));
    EXPECT_TRUE(fs::is_directory(TrashFiles() / "sub"));
}

TEST_F(ListCommands, Copy_OffersTheFileOnTheClipboard)
{
    Click("b.swf");
    // The shortcut is sent as a real key, so the list needs the focus to receive it.
    List().SetFocus();
    test::PumpEvents(5);
    wxUIActionSimulator keys;
    keys.Char('c', wxMOD_CONTROL);
    test::PumpEvents();
    // Holds the clipboard open until the end of the test; its data can be read only while it is
    // open.
    wxClipboardLocker clipboard;
    ASSERT_TRUE(!!clipboard);
    ASSERT_TRUE(wxTheClipboard->IsSupported(wxDF_FILENAME));
    wxFileDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    EXPECT_EQ(data.GetFilenames(), wxArrayString(1, wxString::FromUTF8(PathOf("b.swf"))));
}

TEST_F(ListCommands, TheExtractorTool_RunsOnlyWhereItIs_WithThePathAsOneArgument)
{
    const fs::path tools = scratch / "data";
    List().SetToolFolder(tools.string());
    test::WriteProjector(scratch / "T" / "my movie.exe", true);
    List().ReloadFolder(Root());
    // Whether an .exe is a projector is known only after its header is read, and its row must be
    // there before it can be clicked.
    List().WaitForHeaderReads();
    // The rows the header reads marked are shown again before the clicks below.
    test::PumpEvents();
    EXPECT_FALSE(Enabled(cmd::kExtractor));
    // The menu says why it is grey.
    const auto menuLabel = [this] {
        const std::unique_ptr<wxMenu> menu = bar->CreateListMenu();
        return menu->GetLabelText(cmd::kExtractor);
    };
    EXPECT_EQ(menuLabel(), "Tarvolex (not installed)");

    fs::create_directories(tools / "Tools");
    const fs::path out = scratch / "args.txt";
    // The script writes its argument count and then each argument, all followed by "|", to a .part
    // file and renames that at the end. The wait below looks only for args.txt, so the rename
    // keeps it from reading a half-written file. A path split at its space would start with "2|"
    // instead of "1|".
    std::ofstream(tools / "Tools" / "Tarvolex.exe")
        << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".part'; mv '" << out.string() << ".part' '"
        << out.string() << "'\n";
    // The script has to be executable to be started.
    fs::permissions(tools / "Tools" / "Tarvolex.exe", fs::perms::owner_all);
    Click("a.swf");
    EXPECT_FALSE(Enabled(cmd::kExtractor)) << "a movie is no projector";
    Click("my movie.exe");
    ASSERT_TRUE(Enabled(cmd::kExtractor));
    EXPECT_EQ(menuLabel(), "Tarvolex");
    List().RunCommand(cmd::kExtractor);
    // Waits up to about three seconds, as the tool runs in a process of its own.
    for (int i = 0; i < 300 && !fs::exists(out); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(test::ReadText(out), "1|" + PathOf("my movie.exe") + "|");
}

TEST_F(ListCommands, MovieInformation_TogglesThePage_WithItsCheckMark)
{
    wxUpdateUIEvent before(cmd::kMovieInformation);
    List().UpdateCommand(before);
    EXPECT_FALSE(before.GetChecked());
    List().RunCommand(cmd::kMovieInformation);
    wxUpdateUIEvent after(cmd::kMovieInformation);
    List().UpdateCommand(after);
    EXPECT_TRUE(after.GetChecked());
}

// A thousand new files while the list shows the folder: a few reloads, and
// the file selected stays selected.
TEST_F(ListCommands, ABurstOfNewFiles_ReloadsTheListAFewTimes_KeepingTheSelection)
{
    Click("b.swf");
    const CTreeDirectoryChangeMonitor* monitor = bar->GetFolderTree()->GetChangeMonitor();
    ASSERT_NE(monitor, nullptr);
    for (int i = 0; i < 1000; ++i) std::ofstream(scratch / "T" / ("new" + std::to_string(i) + ".swf")) << "FWS";
    fs::create_directory(scratch / "T" / "made later");
    // 1004 rows are the 1000 new files, "made later", "sub", a.swf and b.swf.
    for (int i = 0; i < 200 && (List().GetItemCount() < 1004 || monitor->Reloads() == 0); ++i) {
        test::PumpEvents(1);
        std::this_thread::sleep_for(10ms);
    }
    // Lets late reloads arrive, so that the upper limit below counts them too.
    std::this_thread::sleep_for(500ms);
    test::PumpEvents();
    EXPECT_EQ(List().GetItemCount(), 1004);
    EXPECT_GE(monitor->Reloads(), 1);
    // 1001 changes may cost five reloads at most, so they have to be gathered and not followed one
    // by one.
    EXPECT_LE(monitor->Reloads(), 5);
    EXPECT_EQ(Selected(), "b.swf");
    EXPECT_EQ(host.movies.size(), 1u) << "a reload opened the movie again";
    // The new sub-folder joins the tree under the shown folder.
    CExplorerTree& tree = *bar->GetFolderTree();
    EXPECT_TRUE(tree.SelectPath(PathOf("made later")).IsOk());
}

} // namespace

} // namespace kvx
