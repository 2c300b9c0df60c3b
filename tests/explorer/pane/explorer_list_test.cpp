/*
 * Checks what the explorer list shows and what selecting, sorting and the context menu do. The
 * fixture writes its files first and builds the pane at the first call of List() or Click(), so
 * files a test adds before that are part of the first listing. What gets opened is read from the
 * recording host, and what the user is told from the collected messages. After Destroy() the next
 * List() builds a new pane, which is how the kept widths and sort order are tested.
 */
#include "explorer_pane_fixture.h"

#include "appcore/app_profile.h"
#include "appcore/display_helpers.h"
#include "controls/notice_strip.h"
#include "explorer/core/file_applications.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/explorer_tree.h"
#include "support/explorer_files.h"
#include "ui_actions.h"
#include "util/utf.h"

#include <cerrno>
#include <filesystem>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

using test::ExplorerPaneTest;

// a.swf 1535 bytes, b.SWF 1536, e.swf empty, c.flv a video, d.txt, bad.flv
// no video, and the folder sub.
class MovieList : public ExplorerPaneTest {
protected:
    MovieList()
    {
        const fs::path t = scratch / "T";
        // The two sizes lie on either side of a rounding step: 1535 / 1024 is just under 1.5 and
        // shows as 1 K, while 1536 / 1024 is 1.5 and shows as 2 K.
        test::WriteSizedFile(t / "a.swf", 1535);
        test::WriteSizedFile(t / "b.SWF", 1536);
        test::WriteSizedFile(t / "e.swf", 0);
        test::WriteSizedFile(t / "c.flv", 13, test::kFlvHeader);
        test::WriteSizedFile(t / "d.txt", 10, "text");
        fs::create_directory(t / "sub");
    }

    CExplorerList& List()
    {
        // Destroy() sets bar back to null, so a call after it builds a second pane on the same
        // files and the stored settings.
        if (!bar) {
            Build();
            bar->GetFolderTree()->SelectPath(Root());
        }
        return *bar->GetFileList();
    }

    // Selects the row of that name as a click would.
    void Click(const std::string& name, bool right = false)
    {
        CExplorerList& list = List();
        const auto row = list.Model().Find(name);
        ASSERT_TRUE(row) << name;
        wxRect rect;
        ASSERT_TRUE(list.GetItemRect(long(*row), rect));
        const wxPoint point = rect.GetPosition() + wxPoint(rect.width / 4, rect.height / 2);
        if (right) test::RightClickAt(list, point);
        else test::ClickAt(list, point);
    }
};

TEST_F(MovieList, ShowsFoldersMoviesAndVideos_WithTheirSizes)
{
    List();
    EXPECT_EQ(ListColumn(0), (std::vector<std::string>{"sub", "a.swf", "b.SWF", "c.flv", "e.swf"}));
    // The 13 bytes of c.flv show as 1 K, not 0 K; only the empty file shows zero, and a folder has
    // no size.
    EXPECT_EQ(ListColumn(1), (std::vector<std::string>{"", "1 K", "2 K", "1 K", "0 K"}));
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
    ASSERT_TRUE(List().GetColumn(1, column));
    EXPECT_EQ(column.GetText(), "Size");
    EXPECT_EQ(column.GetAlign(), wxLIST_FORMAT_RIGHT);
}

// The Name column takes the width the pane gains, and gives it back.
TEST_F(MovieList, TheNameColumnWidensAndNarrowsWithThePane)
{
    CExplorerList& list = List();
    const auto othersWidth = [&] { return list.GetColumnWidth(1) + list.GetColumnWidth(2) + list.GetColumnWidth(3); };
    for (int width : {700, 520, 900}) {
        frame->SetSize(width, 700);
        test::PumpEvents();
        // The four columns together fill the client width exactly at each size, whether the window
        // grew or shrank.
        EXPECT_EQ(list.GetColumnWidth(0) + othersWidth(), list.GetClientSize().x) << width;
    }
    // Narrower than the columns need: the Name column keeps its default.
    frame->SetSize(200, 700);
    test::PumpEvents();
    EXPECT_EQ(list.GetColumnWidth(0), list.FromDIP(120));
    // What the pane added is not kept as the column's width.
    frame->SetSize(900, 700);
    test::PumpEvents();
    // The width is looked up in the profile after the pane is gone, since closing it is what has
    // to leave the setting behind.
    Destroy();
    EXPECT_EQ(kvx::AppProfile().GetInt("Explorer List", "Name", -1), List().FromDIP(120));
}

TEST_F(MovieList, HeaderClicksSortBySize_FoldersFirstThenLast_AndTheOrderIsKept)
{
    CExplorerList& list = List();
    list.ClickColumn(1);
    // By bytes the order is 0, 13, 1535, 1536, so c.flv and a.swf are told apart although both
    // show 1 K. The second click turns the whole order round, the folder included.
    EXPECT_EQ(ListColumn(0), (std::vector<std::string>{"sub", "e.swf", "c.flv", "a.swf", "b.SWF"}));
    EXPECT_EQ(list.GetSortIndicator(), 1);
    list.ClickColumn(1);
    EXPECT_EQ(ListColumn(0), (std::vector<std::string>{"b.SWF", "a.swf", "c.flv", "e.swf", "sub"}));
    EXPECT_FALSE(list.IsAscendingSortIndicator());
    // A width set on the column itself is kept, unlike the width the column gains from the pane.
    list.SetColumnWidth(0, 222);
    Destroy();
    EXPECT_EQ(kvx::AppProfile().GetInt("Explorer List", "Column", -1), 1);
    // 0 stands for the descending order reached by the second click.
    EXPECT_EQ(kvx::AppProfile().GetInt("Explorer List", "Order", -1), 0);
    EXPECT_EQ(kvx::AppProfile().GetInt("Explorer List", "Name", -1), 222);

    EXPECT_EQ(List().GetColumnWidth(0), 222);
    EXPECT_EQ(ListColumn(0), (std::vector<std::string>{"b.SWF", "a.swf", "c.flv", "e.swf", "sub"}));
}

TEST_F(MovieList, SelectingAMovieOpensItOnce_AVideoPlays_AndACorruptVideoIsTold)
{
    // Written before the first Click() builds the pane, so the row is already listed. It starts
    // with "FLV" but is still no valid video.
    test::WriteSizedFile(scratch / "T" / "bad.flv", 13, "FLV garbage!!");
    Click("a.swf");
    EXPECT_EQ(host.movies, std::vector<std::string>{PathOf("a.swf")});
    Click("b.SWF");
    Click("a.swf");
    EXPECT_EQ(host.movies, (std::vector<std::string>{PathOf("a.swf"), PathOf("b.SWF"), PathOf("a.swf")}));
    // Selected again while it is open: not opened again.
    ASSERT_TRUE(List().SelectFile("e.swf"));
    ASSERT_TRUE(List().SelectFile("a.swf"));
    // The host's IsFileLoaded compares against this path, which is how the list can tell that the
    // movie is already open.
    host.current = PathOf("a.swf");
    const size_t opened = host.movies.size();
    // Clears the selection first, so that the click selects the row anew instead of hitting one
    // already selected.
    List().SetItemState(List().GetSelectedRow(), 0, wxLIST_STATE_SELECTED);
    Click("a.swf");
    EXPECT_EQ(host.movies.size(), opened);

    Click("c.flv");
    EXPECT_EQ(host.videos, std::vector<std::string>{PathOf("c.flv")});
    EXPECT_EQ(List().GetVideoFileType(), kvx::VideoFileKind::Flv);
    // Starts as true so that the false checked below must come from the call.
    bool padDecides = true;
    EXPECT_FALSE(List().IsExportAvailable(padDecides));
    EXPECT_FALSE(padDecides);

    Click("bad.flv");
    EXPECT_EQ(host.videos.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The video file \"" + PathOf("bad.flv") + "\" is corrupted.");
    EXPECT_TRUE(List().IsExportAvailable(padDecides));
}

// A right-click only selects its row (an unreadable movie shows no error and
// the movie open stays open), and the context menu acts on that row.
TEST_F(MovieList, ARightClickSelectsItsRowWithoutOpening_AndTheMenuActsOnIt)
{
    Click("a.swf");
    int menusShown = 0;
    List().Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        // A submenu sends this event too; its menu has a parent and is left out, so the count and
        // the keys belong to the context menu alone.
        if (event.GetMenu() && event.GetMenu()->GetParent()) return;
        ++menusShown;
        // The keys choose "Add to Multi-export", the third item from the bottom.
        wxTheApp->CallAfter([] {
            // The menu runs a loop of its own after this event, so the keys are queued and sent
            // once it is open.
            wxUIActionSimulator keys;
            for (int key : {WXK_UP, WXK_UP, WXK_UP, WXK_RETURN}) {
                keys.Char(key);
                test::PumpEvents(3);
            }
        });
    });
    Click("e.swf", true);
    test::PumpEvents();
    EXPECT_EQ(menusShown, 1);
    EXPECT_EQ(host.movies, std::vector<std::string>{PathOf("a.swf")});
    EXPECT_TRUE(messages.empty());
    std::string selected;
    ASSERT_TRUE(List().GetItemPath(List().GetSelectedRow(), selected));
    EXPECT_EQ(selected, PathOf("e.swf"));
    // a.swf is still the open movie, so finding e.swf here shows that the command used the row
    // under the click.
    EXPECT_EQ(bar->ShareBatchExportList()->Items(), std::vector<std::string>{PathOf("e.swf")});

    // The left click on the row selected so opens its file.
    Click("e.swf");
    EXPECT_EQ(host.movies, (std::vector<std::string>{PathOf("a.swf"), PathOf("e.swf")}));
}

// Play on a movie when the desktop has no application for it: the message
// says so plainly, and Yes opens the movie in Korvex.
TEST_F(MovieList, PlayWithoutAnApplicationForSwfFiles_OffersToOpenTheMovieInKorvex)
{
    // Where an application is set, Play would not bring up the message this test is about.
    if (kvx::HasDefaultApplication(PathOf("b.SWF"))) GTEST_SKIP() << "this desktop plays movies";
    Click("a.swf");
    List().Bind(wxEVT_MENU_OPEN, [](wxMenuEvent& event) {
        event.Skip();
        // "Play...", the first item.
        wxTheApp->CallAfter([] {
            wxUIActionSimulator keys;
            for (int key : {WXK_DOWN, WXK_RETURN}) {
                keys.Char(key);
                test::PumpEvents(3);
            }
        });
    });
    // Set before the click, because the presenter returns whatever value is there when the message
    // comes.
    answer = wxID_YES;
    Click("b.SWF", true);
    test::PumpEvents();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "No application for .swf files is set on this desktop.\nOpen \"" + PathOf("b.SWF") +
                               "\" in Korvex (Yes), or choose an application (No)?");
    EXPECT_EQ(host.movies, (std::vector<std::string>{PathOf("a.swf"), PathOf("b.SWF")}));
}

TEST_F(MovieList, PendingReplacements_AskFirst_CancelKeepsTheMovieAndItsRow_NoDiscards)
{
    Click("a.swf");
    // Set only after a.swf is open, so that the first click asks nothing.
    host.pending = true;
    answer = wxID_CANCEL;
    Click("b.SWF");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "You have not saved your modifications. Save the changes now and proceed?");
    EXPECT_EQ(host.current, PathOf("a.swf"));
    std::string selected;
    ASSERT_TRUE(List().GetItemPath(List().GetSelectedRow(), selected));
    EXPECT_EQ(selected, PathOf("a.swf"));

    // The cancelled change left the replacements pending, so the same click asks again. No makes
    // the list discard them and go on to b.SWF.
    answer = wxID_NO;
    Click("b.SWF");
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(host.discards, 1);
    EXPECT_EQ(host.current, PathOf("b.SWF"));
}

TEST_F(MovieList, AFileDeletedAfterTheListing_IsIgnoredSilently)
{
    List();
    // The list is already built, so the row is still there to click although its file is gone.
    fs::remove(scratch / "T" / "e.swf");
    Click("e.swf");
    EXPECT_TRUE(host.movies.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MovieList, ProjectorsJoinOnceRead_AndSelectFileFindsNamesWithoutTheirExtension)
{
    test::WriteProjector(scratch / "T" / "player.exe", true);
    test::WriteProjector(scratch / "T" / "plain.exe", false);
    test::WriteSizedFile(scratch / "T" / "noext", 10);
    CExplorerList& list = List();
    // An .exe joins the list only if its header shows a projector with a movie, and the headers
    // are read after the listing. Without the wait, player.exe could still be absent.
    list.WaitForHeaderReads();
    EXPECT_TRUE(list.Model().Find("player.exe"));
    EXPECT_FALSE(list.Model().Find("plain.exe"));

    // A movie written after the listing joins when asked for.
    test::WriteSizedFile(scratch / "T" / "new.swf", 10);
    EXPECT_TRUE(list.SelectFile("new.swf"));
    EXPECT_EQ(host.movies.back(), PathOf("new.swf"));
    // d.txt exists, but it is not of a kind the list shows, so asking for it does not add it.
    EXPECT_FALSE(list.SelectFile("d.txt"));
    // No sub.swf exists; the name matches the folder "sub" once its extension is dropped.
    EXPECT_TRUE(list.SelectFile("sub.swf"));
}

TEST_F(MovieList, AFolderThatVanishes_LeavesAnEmptyList)
{
    CExplorerList& list = List();
    fs::remove_all(scratch / "T");
    bar->GetFolderTree()->RefreshSelectedFolder();
    EXPECT_EQ(list.GetItemCount(), 0);
    // The reason appears in the list's own notice, with the system's text for a missing path.
    EXPECT_EQ(list.GetNotice()->GetNotice().utf8_string(),
              "Cannot read the folder \"" + Root() + "\": " + WideToNativeUtf8(GetLastErrorText(ENOENT)) + ".");
    EXPECT_FALSE(list.SelectFile("a.swf"));
}

} // namespace

} // namespace kvx
