/*
 * Runs the explorer pane's folder tree against real folders on disk. The fixture makes the folders
 * before a test body starts, Build() then creates the pane over them, and the test drives the tree
 * by expanding items, selecting paths, stepping through the history or clicking. Results are read
 * back from the tree, from the file list that follows its selection, and from the recorded beeps,
 * messages and opened movies. Destroy() closes the pane, which is when the last folder goes to the
 * profile, so the test of the next start calls Build() and Destroy() in turn.
 */
#include "explorer_pane_fixture.h"

#include "appcore/app_profile.h"
#include "appcore/display_helpers.h"
#include "controls/notice_strip.h"
#include "explorer/core/folder_entries.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/explorer_tree.h"
#include "support/explorer_files.h"
#include "ui_actions.h"
#include "util/utf.h"

#include <cerrno>
#include <filesystem>
#include <wx/app.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

using test::ExplorerPaneTest;

// Keeps the order of the tree and takes direct children only, so a comparison with a vector checks
// the sorting as well as the names.
std::vector<std::string> ChildTexts(const wxTreeCtrl& tree, const wxTreeItemId& item)
{
    std::vector<std::string> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
        texts.push_back(tree.GetItemText(child).utf8_string());
    return texts;
}

// Gives the first child whose text matches exactly, or an invalid item when there is none, so
// callers can test the result with IsOk().
wxTreeItemId Child(const wxTreeCtrl& tree, const wxTreeItemId& item, const std::string& text)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
        if (tree.GetItemText(child).utf8_string() == text) return child;
    return {};
}

// T/{a, b/c, Z}
class FolderTree : public ExplorerPaneTest {
protected:
    FolderTree()
    {
        // create_directories makes the parents too: "b/c" yields both b and c. This runs in the
        // constructor, so the folders are there before a test calls Build().
        for (const char* folder : {"a", "b/c", "Z"}) fs::create_directories(scratch / "T" / folder);
    }

    CExplorerTree& Tree() { return *bar->GetFolderTree(); }
    // Looks the item up afresh at each call, and needs a built pane because Tree() dereferences
    // the bar.
    wxTreeItemId Place() { return Child(Tree(), Tree().GetRootItem(), "T"); }
};

TEST_F(FolderTree, ExpandingListsFoldersInNameOrder_EmptyAndUnlistableFoldersLoseTheirButtons)
{
    Build();
    CExplorerTree& tree = Tree();
    const wxTreeItemId place = Place();
    ASSERT_TRUE(place.IsOk());
    // The predicate matches the full path of Z, so listing T, a and b still works while listing Z
    // fails.
    kvx::SetFolderListFault([this](const std::string& folder) { return folder == PathOf("Z"); });
    tree.Expand(place);
    // A plain byte order would put "Z" (0x5A) before "a" (0x61); the expected order ignores case.
    EXPECT_EQ(ChildTexts(tree, place), (std::vector<std::string>{"a", "b", "Z"}));
    const wxTreeItemId a = Child(tree, place, "a");
    const wxTreeItemId b = Child(tree, place, "b");
    const wxTreeItemId z = Child(tree, place, "Z");
    // The empty folder a has a button as long as nobody has looked inside. It goes when the
    // expansion below finds no folders.
    EXPECT_TRUE(tree.ItemHasChildren(a));
    EXPECT_TRUE(tree.ItemHasChildren(b));
    tree.Expand(a);
    EXPECT_FALSE(tree.ItemHasChildren(a));
    tree.Expand(z);
    EXPECT_FALSE(tree.ItemHasChildren(z));
    // Expanding a folder that cannot be listed drops its button without a message to the user.
    EXPECT_TRUE(messages.empty());
    tree.Expand(b);
    EXPECT_EQ(ChildTexts(tree, b), std::vector<std::string>{"c"});
}

TEST_F(FolderTree, SelectPath_ExpandsOnlyTheFoldersOnTheWay_AndAMissingPathSelectsNothing)
{
    Build();
    CExplorerTree& tree = Tree();
    const wxTreeItemId c = tree.SelectPath(PathOf("b/c"));
    ASSERT_TRUE(c.IsOk());
    EXPECT_EQ(tree.GetSelection(), c);
    const wxTreeItemId place = Place();
    EXPECT_TRUE(tree.IsExpanded(place));
    EXPECT_TRUE(tree.IsExpanded(Child(tree, place, "b")));
    // The target is selected but stays closed; T and b had to open because c is reached through
    // them.
    EXPECT_FALSE(tree.IsExpanded(c));
    EXPECT_FALSE(tree.IsExpanded(Child(tree, place, "a")));
    std::string path;
    ASSERT_TRUE(tree.GetItemPath(c, path));
    EXPECT_EQ(path, PathOf("b/c"));

    EXPECT_FALSE(tree.SelectPath(PathOf("b/missing")).IsOk());
    EXPECT_FALSE(tree.SelectPath("relative/b").IsOk());
    // Neither failed lookup above may move the selection, although b/missing shares the existing
    // part b with the current path.
    EXPECT_EQ(tree.GetSelection(), c);
    // A folder made after its parent was listed is found all the same.
    fs::create_directory(scratch / "T" / "b" / "later");
    // The trailing slash is accepted and leads to the same folder.
    EXPECT_TRUE(tree.SelectPath(PathOf("b/later/")).IsOk());
    EXPECT_EQ(tree.SelectPath(""), tree.GetRootItem());
}

TEST_F(FolderTree, BackAndForwardFollowTheSelections_ABackAtTheStartBeepsAndStays)
{
    Build();
    CExplorerTree& tree = Tree();
    // Leaves three steps in the history: a, b, b/c. Had the reload below added b/c once more, the
    // two steps back would end at b instead of a.
    for (const char* folder : {"a", "b", "b/c"}) ASSERT_TRUE(tree.SelectPath(PathOf(folder)).IsOk());
    // A reload of the shown folder is no new step.
    tree.RefreshSelectedFolder();
    tree.GoBack();
    tree.GoBack();
    std::string path;
    ASSERT_TRUE(tree.GetSelectedPath(path));
    EXPECT_EQ(path, PathOf("a"));
    EXPECT_EQ(beeps, 0);
    // The history is already at its first entry, so this call moves nothing and gives the first
    // beep.
    tree.GoBack();
    EXPECT_EQ(beeps, 1);
    ASSERT_TRUE(tree.GetSelectedPath(path));
    EXPECT_EQ(path, PathOf("a"));
    tree.GoForward();
    ASSERT_TRUE(tree.GetSelectedPath(path));
    EXPECT_EQ(path, PathOf("b"));

    // A folder that has gone is skipped.
    fs::remove(scratch / "T" / "b" / "c");
    tree.GoForward();
    // From b the one step forward was b/c, now deleted. With nothing left to go to, the call beeps
    // like a step past the end, and b stays selected.
    EXPECT_EQ(beeps, 2);
    ASSERT_TRUE(tree.GetSelectedPath(path));
    EXPECT_EQ(path, PathOf("b"));
}

TEST_F(FolderTree, TheLastFolderIsStoredAtExit_AndSelectedAtTheNextStart_UnlessItWasDeleted)
{
    Build();
    ASSERT_TRUE(Tree().SelectPath(PathOf("b/c")).IsOk());
    Destroy();
    EXPECT_EQ(kvx::AppProfile().GetString("Explorer Tree", "Last Folder"), PathOf("b/c"));

    Build();
    std::string path;
    ASSERT_TRUE(Tree().GetSelectedPath(path));
    EXPECT_EQ(path, PathOf("b/c"));
    // Read once: emptied until the next exit writes it again.
    EXPECT_EQ(kvx::AppProfile().GetString("Explorer Tree", "Last Folder", "x"), "");
    Destroy();

    // The Destroy() above has just stored b/c again, so the next start meets a stored path that no
    // longer exists.
    fs::remove_all(scratch / "T" / "b");
    Build();
    // The start falls back to the root, not to T, the nearest parent that still exists.
    EXPECT_EQ(Tree().GetSelection(), Tree().GetRootItem());
}

TEST_F(FolderTree, ALinkToItsOwnFolder_ExpandsLevelByLevel)
{
    fs::create_directory_symlink(scratch / "T" / "b", scratch / "T" / "b" / "self");
    Build();
    CExplorerTree& tree = Tree();
    wxTreeItemId item = tree.SelectPath(PathOf("b"));
    // Each pass expands one folder and steps into its link, giving b/self, b/self/self and so on.
    // The last folder expanded has 39 links in its path; the fortieth is found but not opened.
    for (int level = 0; level < 40 && item.IsOk(); ++level) {
        tree.Expand(item);
        item = Child(tree, item, "self");
    }
    EXPECT_TRUE(item.IsOk());
    std::string path;
    ASSERT_TRUE(tree.GetItemPath(item, path));
    // Each level adds "/self", five characters, so 40 levels add 200. A path resolved to the
    // link's target would stay as short as that of b.
    EXPECT_EQ(path.size(), PathOf("b").size() + 40 * 5);
}

TEST_F(FolderTree, NamesThatAreNotUtf8_AreShownEscaped_AndStillOpen)
{
    // The byte 0xE9 at the end of a name is not valid UTF-8, as no continuation bytes follow it.
    fs::create_directory(scratch.path() / "T" / "caf\xE9");
    test::WriteSizedFile(scratch.path() / "T" / "caf\xE9" / "m.swf", 10);
    Build();
    CExplorerTree& tree = Tree();
    tree.Expand(Place());
    // The doubled backslash makes this the visible text: a backslash, an x, an E and a 9 in place
    // of the one byte.
    EXPECT_TRUE(Child(tree, Place(), "caf\\xE9").IsOk());
    ASSERT_TRUE(tree.SelectPath(PathOf("caf\xE9")).IsOk());
    EXPECT_EQ(bar->GetFileList()->GetItemCount(), 1);
    ASSERT_TRUE(bar->GetFileList()->SelectFile("m.swf"));
    // The host receives the raw byte of the real path, not the escaped text on display; the
    // escaped form would name no file.
    EXPECT_EQ(host.movies, std::vector<std::string>{PathOf("caf\xE9/m.swf")});
}

TEST_F(FolderTree, AFolderDraggedOut_TravelsAsItsPath)
{
    Build();
    CExplorerTree& tree = Tree();
    const auto data = tree.MakeDragData(tree.SelectPath(PathOf("b")));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->GetFilenames().size(), 1u);
    EXPECT_EQ(data->GetFilenames()[0].utf8_string(), PathOf("b"));
    // The root stands for no folder that could be dragged, so it gives no data.
    EXPECT_FALSE(tree.MakeDragData(tree.GetRootItem()));
}

TEST_F(FolderTree, ClickingAFolder_ShowsItsMoviesInTheList)
{
    test::WriteSizedFile(scratch / "T" / "b" / "movie.swf", 100);
    Build();
    CExplorerTree& tree = Tree();
    // The item b must be visible before the click, because GetBoundingRect fails for an item that
    // is not.
    tree.Expand(Place());
    wxRect rect;
    // The last argument asks for the rectangle of the label alone, so its centre is on the text
    // and not on the expand button.
    ASSERT_TRUE(tree.GetBoundingRect(Child(tree, Place(), "b"), rect, true));
    test::ClickAt(tree, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    std::string path;
    ASSERT_TRUE(tree.GetSelectedPath(path));
    EXPECT_EQ(path, PathOf("b"));
    EXPECT_EQ(ListColumn(0), (std::vector<std::string>{"c", "movie.swf"}));
    test::SaveScreenshot("explorer-tree-click.png");
}

TEST_F(FolderTree, ClickingAFolderThatCannotBeRead_SaysWhyAboveItsEmptyList)
{
    test::WriteSizedFile(scratch / "T" / "a" / "movie.swf", 100);
    kvx::SetFolderListFault([this](const std::string& folder) { return folder == PathOf("Z"); });
    Build();
    // A narrow pane: the text wraps instead of running out of sight.
    frame->SetSize(240, 700);
    test::PumpEvents();
    CExplorerTree& tree = Tree();
    tree.Expand(Place());
    // An ASSERT that fails in here leaves only the lambda; the test itself goes on to its next
    // check.
    const auto click = [&](const char* name) {
        wxRect rect;
        ASSERT_TRUE(tree.GetBoundingRect(Child(tree, Place(), name), rect, true));
        test::ClickAt(tree, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    };
    click("Z");
    const CExplorerList& list = *bar->GetFileList();
    const CNoticeStrip& notice = *list.GetNotice();
    EXPECT_EQ(list.GetItemCount(), 0);
    ASSERT_TRUE(notice.IsShownOnScreen());
    // The text is built from EACCES, so the simulated fault has to reach the list as a refused
    // access, with the full path in quotes.
    EXPECT_EQ(notice.GetNotice().utf8_string(),
              "Cannot read the folder \"" + PathOf("Z") + "\": " + WideToNativeUtf8(GetLastErrorText(EACCES)) + ".");
    // More than one line proves that the text wrapped; the checks after it make sure the strip is
    // tall enough for its lines, sits above the list and ends within the frame.
    EXPECT_GT(notice.GetLines().size(), 1u);
    EXPECT_GE(notice.GetSize().y, int(notice.GetLines().size()) * notice.GetCharHeight());
    EXPECT_LE(notice.GetScreenRect().GetBottom(), list.GetScreenRect().GetTop());
    EXPECT_LE(notice.GetScreenRect().GetRight(), frame->GetScreenRect().GetRight());
    EXPECT_TRUE(messages.empty());
    test::SaveScreenshot("explorer-unreadable-folder.png");

    // A folder that can be read takes the notice away again and fills the list.
    click("a");
    EXPECT_FALSE(notice.IsShown());
    EXPECT_EQ(ListColumn(0), std::vector<std::string>{"movie.swf"});
}

} // namespace

} // namespace kvx
