/*
 * Exercises the explorer pane as a whole: its tree commands, its buttons, the sash between tree
 * and list, the favourites and what it stores on closing. A test writes its files below the
 * scratch folder T, calls Build(), selects a folder or file and runs a command on it. The effects
 * are read from the shared batch list, the profile, the favourites record, or the captured
 * messages and beeps. Settings such as the list style must be in the profile before Build(), and
 * what the pane stores is checked after Destroy().
 */
#include "explorer_pane_fixture.h"

#include "appcore/app_profile.h"
#include "appcore/history_records.h"
#include "explorer/pane/explorer_commands.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/explorer_tree.h"
#include "support/child_process.h"
#include "support/explorer_files.h"
#include "support/user_folders.h"
#include "ui_actions.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <algorithm>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/image.h>

namespace kvx {

namespace fs = std::filesystem;
namespace cmd = explorer_command;

namespace {

using test::ExplorerPaneTest;

// Hands the event straight to the bar's handler, with the button as its source. No mouse is
// involved, so the button's position and enabled state play no part.
void Command(CShellBar& bar, int id)
{
    wxCommandEvent command(wxEVT_BUTTON, id);
    command.SetEventObject(bar.GetButton(id));
    bar.GetEventHandler()->ProcessEvent(command);
}

TEST_F(ExplorerPaneTest, AFolderAddedTwice_ListsItsMoviesOnce_AndTellsOnce)
{
    for (const char* name : {"a.swf", "b.swf", "c.swf"}) test::WriteSizedFile(scratch / "T" / name, 20);
    test::WriteSizedFile(scratch / "T" / "notes.txt", 20);
    CShellBar& pane = Build();
    const wxTreeItemId folder = pane.GetFolderTree()->SelectPath(Root());
    pane.RunTreeCommand(cmd::kAddToBatch, folder);
    // Three of the four files are taken; notes.txt is passed over in silence.
    EXPECT_EQ(pane.ShareBatchExportList()->Items().size(), 3u);
    EXPECT_TRUE(messages.empty());
    pane.RunTreeCommand(cmd::kAddToBatch, folder);
    EXPECT_EQ(pane.ShareBatchExportList()->Items().size(), 3u);
    // All three movies are duplicates the second time, yet one message covers them together.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Some files already exist in the multi-export list and they will be skipped.");
}

TEST_F(ExplorerPaneTest, AddingWithSubfolders_EndsOnALinkCycle_AndTakesOnlyProjectorsWithAMovie)
{
    fs::create_directories(scratch / "T" / "d" / "e");
    // The link d/self points back to d, so a walk that followed it without a check would never
    // end.
    fs::create_directory_symlink(scratch / "T" / "d", scratch / "T" / "d" / "self");
    test::WriteSizedFile(scratch / "T" / "d" / "e" / "deep.swf", 20);
    // The flag decides whether the program carries a movie: projector.exe does and plain.exe does
    // not, and only the former may reach the batch list.
    test::WriteProjector(scratch / "T" / "d" / "projector.exe", true);
    test::WriteProjector(scratch / "T" / "d" / "plain.exe", false);
    CShellBar& pane = Build();
    pane.RunTreeCommand(cmd::kAddToBatchWithFolders, pane.GetFolderTree()->SelectPath(Root()));
    std::vector<std::string> items = pane.ShareBatchExportList()->Items();
    // Sorting makes the check independent of the order in which the folders are walked.
    std::sort(items.begin(), items.end());
    // deep.swf appears once, though d/self/e/deep.swf leads to the same file.
    EXPECT_EQ(items, (std::vector<std::string>{PathOf("d/e/deep.swf"), PathOf("d/projector.exe")}));
}

TEST_F(ExplorerPaneTest, AFileAddedAgain_IsSelectedInTheBatchList_AndTold)
{
    for (const char* name : {"a.swf", "b.swf"}) test::WriteSizedFile(scratch / "T" / name, 20);
    CShellBar& pane = Build();
    pane.GetFolderTree()->SelectPath(Root());
    wxWindow* add = pane.GetButton(cmd::kAddToBatchPane);
    ASSERT_TRUE(add);
    // Idle processing lets the button's state follow the selection: a folder is selected but no
    // file, so the button must be off.
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(add->IsEnabled());
    // The second a.swf is the repeated file; the first two passes must add without a message.
    for (const char* name : {"a.swf", "b.swf", "a.swf"}) {
        ASSERT_TRUE(pane.GetFileList()->SelectFile(name));
        // Brings the enabled state up to date with the file just selected. Without it the click
        // could meet a button that is still disabled.
        pane.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        ASSERT_TRUE(add->IsEnabled());
        test::ClickAt(*add, wxPoint(add->GetSize().x / 2, add->GetSize().y / 2));
    }
    EXPECT_EQ(pane.ShareBatchExportList()->Items(), (std::vector<std::string>{PathOf("a.swf"), PathOf("b.swf")}));
    // After b.swf was added last, the repeat moves the selection back to index 0, where a.swf
    // stands.
    EXPECT_EQ(pane.ShareBatchExportList()->Selection(), std::vector<int>{0});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The file already exists.");
}

TEST_F(ExplorerPaneTest, TheSashDraggedAndTheListStyle_AreStoredWhenThePaneCloses)
{
    kvx::AppProfile().SetInt("Explorer List", "Extended Style", 0x7FFF);
    CShellBar& pane = Build();
    // Of the stored 0x7FFF only the bits 0x20 and 0x01 come through, so a profile value cannot
    // switch on the other styles.
    EXPECT_EQ(pane.GetFileList()->GetExtendedStyleBits(), 0x21);
    const CVSplitter& splitter = pane.GetSplitter();
    EXPECT_EQ(splitter.y, 200);
    // The bar covers y 200 to 204: the tree ends at 199, and what lies below begins at 205.
    EXPECT_EQ(splitter.height, 5);
    // The tree above the bar, the buttons and the list below it.
    EXPECT_EQ(pane.GetFolderTree()->GetRect().GetBottom(), 199);
    EXPECT_GT(pane.GetFileList()->GetScreenRect().GetTop(), pane.ClientToScreen(wxPoint(0, 205)).y);
    // The drag holds the mouse in a loop of its own: its moves and the
    // release wait in the queue when the press comes.
    const int middle = pane.GetClientSize().x / 2;
    const auto drag = [&pane, middle](int from, int to) {
        for (const auto& [type, y] : {std::pair{wxEVT_MOTION, to}, std::pair{wxEVT_LEFT_UP, to}}) {
            // The queue takes ownership of this event, so it must come from new. The press further
            // down can live on the stack because ProcessEvent returns after it has been handled.
            auto* event = new wxMouseEvent(type);
            event->SetPosition(wxPoint(middle, y));
            event->SetEventObject(&pane);
            pane.GetEventHandler()->QueueEvent(event);
        }
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(wxPoint(middle, from));
        press.SetEventObject(&pane);
        pane.GetEventHandler()->ProcessEvent(press);
    };
    // The press at 202 is two pixels below the bar's top. The bar keeps that offset, so a release
    // at 302 puts its top at 300.
    drag(202, 302);
    const int moved = splitter.y;
    EXPECT_EQ(moved, 300);
    EXPECT_EQ(pane.GetFolderTree()->GetRect().GetBottom(), 299);
    // Dragged past the pane's bottom, the bar stays inside it.
    drag(302, pane.GetClientSize().y + 200);
    EXPECT_LE(splitter.GetBottom(), pane.GetClientSize().y - 2);
    // Grabs the bar two pixels below its top wherever the last drag left it, so the release at 302
    // ends at 300 once more.
    drag(splitter.y + 2, 302);
    EXPECT_EQ(splitter.y, moved);
    // A press beside the bar drags nothing.
    drag(150, 250);
    EXPECT_EQ(splitter.y, moved);
    test::SaveScreenshot("explorer-pane-sash.png");
    Destroy();
    EXPECT_EQ(kvx::AppProfile().GetInt("Explorer Bar", "Splitter Pos", 0), moved);
    // The profile now holds the reduced 0x21 in place of the 0x7FFF it started with.
    EXPECT_EQ(kvx::AppProfile().GetInt("Explorer List", "Extended Style", 0), 0x21);
}

TEST_F(ExplorerPaneTest, OpenShowsTheFolderInTheFileManager_AsOneArgument)
{
    // The space and the apostrophe would split or break the path if it were passed through a shell
    // command line without quoting.
    const fs::path folder = scratch / "T" / "with space" / "it's";
    fs::create_directories(folder);
    // A stand-in xdg-open that writes down its arguments, one per line.
    const fs::path bin = scratch / "bin";
    fs::create_directory(bin);
    const fs::path record = scratch / "arguments";
    // The script writes to a ".part" file and renames it at the end. The record therefore appears
    // complete, and waiting for it to exist is enough.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << record.string()
                                    << ".part\"\nmv \"" << record.string() << ".part\" \"" << record.string() << "\"\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    test::ScopedEnv path("PATH", bin.string() + ":" + std::getenv("PATH"));

    CShellBar& pane = Build();
    pane.RunTreeCommand(cmd::kOpenFolder, pane.GetFolderTree()->SelectPath(folder.string()));
    // The command runs in another process, so its result may come after RunTreeCommand has
    // returned.
    ASSERT_TRUE(test::WaitUntil([&] { return fs::exists(record); }, std::chrono::seconds(30)));
    // One line means one argument: a path split at the space would give two.
    EXPECT_EQ(test::ReadText(record), folder.string() + "\n");
}

TEST_F(ExplorerPaneTest, UpAndFavourites_WorkOnTheTreesSelection)
{
    fs::create_directories(scratch / "T" / "b" / "c");
    CShellBar& pane = Build();
    CExplorerTree& tree = *pane.GetFolderTree();
    tree.SelectPath(PathOf("b/c"));
    Command(pane, cmd::kUp);
    std::string selected;
    ASSERT_TRUE(tree.GetSelectedPath(selected));
    EXPECT_EQ(selected, PathOf("b"));
    // With the root selected there is no parent to go to, so Up beeps.
    tree.SelectItem(tree.GetRootItem());
    Command(pane, cmd::kUp);
    EXPECT_EQ(beeps, 1);

    // The record is reached through a global function and may hold entries from elsewhere, so the
    // test empties it before and after use.
    GetFavoriteRecord().ClearRecords();
    pane.RunTreeCommand(cmd::kAddToFavorites, tree.SelectPath(PathOf("b")));
    EXPECT_EQ(GetFavoriteRecord().GetRecords(), std::vector<std::string>{PathOf("b")});
    const auto menu = pane.CreateFavoritesMenu();
    EXPECT_TRUE(menu->FindItem(cmd::kFavoriteFirst));
    // The cache entry is in the menu but greyed out.
    EXPECT_FALSE(menu->IsEnabled(cmd::kInternetCache));
    GetFavoriteRecord().ClearRecords();
}

// Add to Favorites, the cache folder and a separator, then the oldest 41
// favourites, however many there are.
TEST_F(ExplorerPaneTest, FavoritesMenu_AddCacheSeparator_ThenAtMost41Favourites)
{
    CShellBar& pane = Build();
    HISTORY_RECORD::CHistoryRecord& favorites = GetFavoriteRecord();
    // The limit is changed below and belongs to the same shared record, so it is put back at the
    // end.
    const int maxCount = favorites.GetMaxCount();
    favorites.ClearRecords();
    // No favourites, a few, and more than the menu takes: 50 is above the limit of 41.
    for (size_t count : {0u, 2u, 50u}) {
        // Leaves room for one more than will be added, so the record itself drops nothing and the
        // limit seen is the menu's own.
        favorites.SetMaxCount(int(count) + 1);
        favorites.ClearRecords();
        for (size_t i = 0; i < count; ++i) favorites.AddRecord("/favourite/" + std::to_string(i));
        const auto menu = pane.CreateFavoritesMenu();
        std::vector<int> ids;
        for (const wxMenuItem* item : menu->GetMenuItems()) ids.push_back(item->GetId());
        const size_t shown = std::min<size_t>(count, 41);
        // Three fixed entries come first, so the counts 0, 2 and 50 give menus of 3, 5 and 44
        // entries.
        ASSERT_EQ(ids.size(), 3 + shown) << count;
        EXPECT_EQ(ids[0], cmd::kAddToFavorites);
        EXPECT_EQ(ids[1], cmd::kInternetCache);
        EXPECT_TRUE(menu->FindItemByPosition(2)->IsSeparator());
        // The ids run on from kFavoriteFirst without gaps, so an id less kFavoriteFirst gives the
        // index of the favourite.
        for (size_t i = 0; i < shown; ++i) EXPECT_EQ(ids[3 + i], cmd::kFavoriteFirst + int(i));
        if (count) {
            EXPECT_EQ(menu->FindItemByPosition(3)->GetItemLabelText(), "/favourite/0");
        }
    }
    favorites.ClearRecords();
    favorites.SetMaxCount(maxCount);
}

TEST_F(ExplorerPaneTest, ButtonsCarryTheirTooltips_AndBackAndForwardStayEnabled)
{
    CShellBar& pane = Build();
    // Lets the update handlers run first. Back and Forward must still be enabled after that,
    // although the test has made no selections.
    pane.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    const struct {
        int id;
        const char* tip;
    } buttons[] = {
        {cmd::kBack, "Back"},
        {cmd::kForward, "Forward"},
        {cmd::kUp, "Up"},
        {cmd::kAddToBatchPane, "Add to Multi-file Export Pane"},
        {cmd::kFavorites, "Click to add a folder to Favorites, or view favorites. "},
    };
    // The tips are compared exactly, including the blank at the end of the last one.
    for (const auto& button : buttons) {
        wxWindow* window = pane.GetButton(button.id);
        ASSERT_TRUE(window) << button.tip;
        EXPECT_EQ(window->GetToolTipText(), button.tip);
    }
    EXPECT_TRUE(pane.GetButton(cmd::kBack)->IsEnabled());
    EXPECT_TRUE(pane.GetButton(cmd::kForward)->IsEnabled());
}

// Enabled, the arrows look it: a solid coloured arrow over a good part of
// the button's picture, not a faint grey symbol.
TEST_F(ExplorerPaneTest, TheEnabledArrowsAreDrawnInFullColour)
{
    CShellBar& pane = Build();
    for (int id : {cmd::kBack, cmd::kForward, cmd::kUp}) {
        auto* button = dynamic_cast<wxBitmapButton*>(pane.GetButton(id));
        ASSERT_TRUE(button && button->IsEnabled()) << id;
        const wxImage picture = button->GetBitmap().ConvertToImage();
        int solid = 0, colourful = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x) {
                // Pixels with an alpha below 200 count as background or soft edge. A picture
                // without an alpha channel counts in full.
                if (picture.HasAlpha() && picture.GetAlpha(x, y) < 200) continue;
                ++solid;
                const int r = picture.GetRed(x, y), g = picture.GetGreen(x, y), b = picture.GetBlue(x, y);
                // The gap between the strongest and weakest channel measures colour: grey (128,
                // 128, 128) gives 0, while (40, 120, 200) gives 160 and counts.
                colourful += std::max({r, g, b}) - std::min({r, g, b}) >= 80;
            }
        const int area = picture.GetWidth() * picture.GetHeight();
        // Multiplying avoids a rounded division. In a 24 by 24 picture the area is 576, so at
        // least 144 pixels must be solid, and if exactly 144 are, 72 of them must be coloured.
        EXPECT_GE(solid * 4, area) << id;
        EXPECT_GE(colourful * 2, solid) << id;
    }
}

} // namespace

} // namespace kvx
