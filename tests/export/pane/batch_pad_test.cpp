/*
 * Tests the batch pad: its list of queued files, the selection, the context menu and the list file
 * it is loaded from and saved to. Pad and test share one list object, so entries can be added from
 * the test and read back after a click. Opening the pad reads the list file and destroying it
 * writes the file again, which is why some tests destroy the bar themselves before they look at
 * the disk. Clicks and pointer moves are real, so the frame has to be shown and laid out first.
 * Menu commands are sent as events without opening the menu, except where the open menu is the
 * subject.
 */
#include "appui/message_box.h"
#include "export/core/batch_list_file.h"
#include "export/pane/batch_run_ui.h"
#include "export/pane/multi_export_bar.h"
#include "export/pane/pad_list.h"
#include "support/fixtures.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

struct BatchPadTest : ::testing::Test {
    BatchPadTest()
    {
        // One byte is enough: the files must exist because missing ones are dropped on loading,
        // but nothing here reads them as movies.
        for (const char* name : {"a.swf", "b.swf", "c.swf"}) test::WriteFile(scratch / name, {1});
        frame->SetSize(600, 400);
        frame->Show();
    }
    ~BatchPadTest() override { frame->Destroy(); }

    // The pane over the list file, laid out in the frame.
    CMultiPadDlg& Open()
    {
        // The list file is read here, so a test that wants entries from it has to write it before
        // calling Open.
        bar = new CMultiExportBar(frame, queued, listFile.string());
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame->GetSizer()->Add(bar, 1, wxEXPAND);
        frame->Layout();
        // Lets the pending size and paint events run, so the item rectangles used for clicks are
        // valid.
        test::PumpEvents();
        return *bar->GetPad();
    }
    std::string PathOf(const char* name) const { return (scratch / name).string(); }

    test::ScratchDir scratch;
    // Built from the scratch directory, so it has to be declared after it: members are initialised
    // in the order of their declaration.
    fs::path listFile = scratch / "hstRcd.item";
    std::shared_ptr<kvx::BatchExportList> queued = std::make_shared<kvx::BatchExportList>();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "pad");
    // Stays null until Open is called.
    CMultiExportBar* bar = nullptr;
};

// The list comes back from the file (duplicates kept, missing files gone);
// an item's own delete button removes it, a click on another opens that
// file, and the list goes back into the file in list order.
TEST_F(BatchPadTest, ListFromFile_DeleteButtonAndSelectionWithRealClicks_AndTheFileWrittenBack)
{
    // Five paths are saved, but gone.swf was never created, so four come back; b.swf is there
    // twice and stays so.
    ASSERT_TRUE(kvx::SaveBatchList(listFile.string(),
                                   {PathOf("a.swf"), PathOf("gone.swf"), PathOf("b.swf"), PathOf("b.swf"), PathOf("c.swf")}));
    CMultiPadDlg& pad = Open();
    EXPECT_EQ(queued->Items(), (std::vector<std::string>{PathOf("a.swf"), PathOf("b.swf"), PathOf("b.swf"), PathOf("c.swf")}));
    std::vector<std::string> opened;
    pad.onOpenFile = [&opened](const std::string& path) { opened.push_back(path); };

    CPadList& list = *pad.GetList();
    // Entry 1 is the first of the two b.swf. Just that one goes, so removal works by position and
    // not by path.
    test::ClickAt(list, list.DeleteButtonRect(1).GetPosition() + wxPoint(3, 3));
    EXPECT_EQ(queued->Items(), (std::vector<std::string>{PathOf("a.swf"), PathOf("b.swf"), PathOf("c.swf")}));
    EXPECT_TRUE(opened.empty()) << "a delete click opens nothing";

    // The offset of 30 pixels lands on the entry itself and not on its delete button, so the click
    // selects and opens.
    test::ClickAt(list, list.GetItemRect(2).GetPosition() + wxPoint(30, 4));
    EXPECT_EQ(opened, std::vector<std::string>{PathOf("c.swf")});
    // With true the queue holds the selected entry alone, while listCount still gives the full
    // length of the list, 3.
    EXPECT_EQ(pad.Queue(true).items.size(), 1u);
    EXPECT_EQ(pad.Queue(true).items[0].path, PathOf("c.swf"));
    EXPECT_EQ(pad.Queue(true).listCount, 3u);

    // The file is written when the bar goes away. The frame drops a destroyed child, so the
    // fixture's own clean-up does not delete it again.
    bar->Destroy();
    test::PumpEvents();
    EXPECT_EQ(kvx::ParseBatchListText(test::ReadBytes(listFile)),
              (std::vector<std::string>{PathOf("a.swf"), PathOf("b.swf"), PathOf("c.swf")}));
}

// No tooltip covers the context menu: while it is open, the entry under the
// pointer has none; moving over the list again brings it back.
TEST_F(BatchPadTest, ContextMenu_OpensWithoutTheEntrysTooltip)
{
    CMultiPadDlg& pad = Open();
    for (const char* name : {"a.swf", "b.swf"}) queued->AddItem(PathOf(name));
    test::PumpEvents();
    CPadList& list = *pad.GetList();
    // The mouse simulator works in screen coordinates, the item rectangle in those of the list.
    const wxPoint entry = list.ClientToScreen(list.GetItemRect(0).GetPosition() + wxPoint(30, 4));
    wxUIActionSimulator mouse;
    mouse.MouseMove(entry);
    test::PumpEvents();
    // The tooltip must be there before the menu opens, or finding none later would prove nothing.
    ASSERT_EQ(list.GetToolTipText(), wxString::FromUTF8(PathOf("a.swf")));

    // Looked at, and closed, while the menu is open.
    std::string tipWhileOpen = "the menu did not open";
    bool opened = false;
    // Skip passes the event on, so the pad's own handling of the opening menu still takes place.
    pad.Bind(wxEVT_MENU_OPEN, [&opened](wxMenuEvent& event) {
        opened = true;
        event.Skip();
    });
    wxTimer look;
    // An open menu keeps the right click from returning to the test, so a timer does the looking
    // from inside. Its Escape closes the menu again; without it the test would hang. If no menu
    // opened, the starting text stays and the check fails.
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (opened) tipWhileOpen = list.GetToolTipText().utf8_string();
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    // Started before the click, as nothing after the click may run until the menu is closed.
    look.StartOnce(500);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    test::PumpEvents();
    while (look.IsRunning()) test::PumpEvents(5);
    test::PumpEvents();
    EXPECT_EQ(tipWhileOpen, "");

    // Ten pixels to the side is still the same entry, so the same path is expected.
    mouse.MouseMove(entry + wxPoint(10, 0));
    test::PumpEvents();
    EXPECT_EQ(list.GetToolTipText(), wxString::FromUTF8(PathOf("a.swf")));
}

TEST_F(BatchPadTest, ContextMenu_EnablesByTheList_AndItsDeletesEmptyTheFile)
{
    CMultiPadDlg& pad = Open();
    // Builds a new menu for each call, because the entries are enabled from the state of the list
    // at that moment.
    const auto enabled = [&pad] {
        std::vector<bool> states;
        const std::unique_ptr<wxMenu> menu = pad.CreateContextMenu();
        for (int id : {CMultiPadDlg::kMenuExportFlaFlex, CMultiPadDlg::kMenuExportHtml5, CMultiPadDlg::kMenuExportResources,
                       CMultiPadDlg::kMenuDeleteSelected, CMultiPadDlg::kMenuDeleteAll})
            states.push_back(menu->IsEnabled(id));
        return states;
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false}));
    for (const char* name : {"a.swf", "b.swf", "c.swf"}) queued->AddItem(PathOf(name));
    // Adding files selects none of them, so Delete All is the one command on offer; the other four
    // need a selection.
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, true}));

    CPadList& list = *pad.GetList();
    test::ClickAt(list, list.GetItemRect(0).GetPosition() + wxPoint(30, 4));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, true}));
    wxCommandEvent deleteSelected(wxEVT_MENU, CMultiPadDlg::kMenuDeleteSelected);
    // Goes straight to the pad's handler, as choosing the menu entry would, without a menu on the
    // screen.
    pad.ProcessWindowEvent(deleteSelected);
    EXPECT_EQ(queued->Items(), (std::vector<std::string>{PathOf("b.swf"), PathOf("c.swf")}));

    // Ctrl+A then Ctrl+D takes every entry, not only the first one removed.
    wxCommandEvent selectAll(wxEVT_MENU, wxID_SELECTALL);
    list.ProcessWindowEvent(selectAll);
    wxCommandEvent deleteKey(wxEVT_MENU, CMultiPadDlg::kDeleteSelected);
    // Deleting shifts the later entries up, so a loop over the old positions could miss some. Two
    // selected entries are enough to show it.
    list.ProcessWindowEvent(deleteKey);
    EXPECT_TRUE(queued->Items().empty());
    for (const char* name : {"b.swf", "c.swf"}) queued->AddItem(PathOf(name));

    // With the list emptied, an export from the menu is refused.
    std::vector<wxString> messages;
    kvx::SetMessageBoxPresenter([&messages](wxWindow*, const wxString& text, const wxString&, long) {
        messages.push_back(text);
        return wxID_OK;
    });
    wxCommandEvent deleteAll(wxEVT_MENU, CMultiPadDlg::kMenuDeleteAll);
    pad.ProcessWindowEvent(deleteAll);
    EXPECT_TRUE(queued->Items().empty());
    wxCommandEvent exportHtml5(wxEVT_MENU, CMultiPadDlg::kMenuExportHtml5);
    pad.ProcessWindowEvent(exportHtml5);
    // The presenter refers to a local vector and has to be removed before that goes out of scope.
    kvx::SetMessageBoxPresenter(nullptr);
    EXPECT_EQ(messages, std::vector<wxString>{"There is no file in the list."});

    // Puts a file there first, so its absence at the end means it was deleted and not just never
    // written.
    test::WriteFile(listFile, {1, 2});
    bar->Destroy();
    test::PumpEvents();
    EXPECT_FALSE(fs::exists(listFile)) << "an empty list leaves no file";
}

// The list owns the selection: an entry the explorer selects is the one a
// run over the selection takes, and a click replaces it.
TEST_F(BatchPadTest, TheListsSelection_IsWhatThePadShowsAndRuns)
{
    CMultiPadDlg& pad = Open();
    for (const char* name : {"a.swf", "b.swf", "c.swf"}) queued->AddItem(PathOf(name));
    // Selects through the shared list with no click in the pad, the way another pane would. The
    // pad has to follow.
    queued->ClickEntry(1, false, false);
    CPadList& list = *pad.GetList();
    EXPECT_EQ(list.GetCaret(), 1);
    ASSERT_EQ(pad.Queue(true).items.size(), 1u);
    EXPECT_EQ(pad.Queue(true).items[0].path, PathOf("b.swf"));

    test::ClickAt(list, list.GetItemRect(2).GetPosition() + wxPoint(30, 4));
    // The click replaces entry 1 by entry 2 and does not add to it, and the caret moves along.
    EXPECT_EQ(queued->Selection(), std::vector<int>{2});
    EXPECT_EQ(list.GetCaret(), 2);
    test::SaveScreenshot("batch-pad-selection.png");
}

} // namespace

} // namespace kvx
