/*
 * Checks how movies are gathered from a folder into an export list, flat and recursively, and how
 * that list keeps its entries and selection. The folder tests build a scratch tree, collect from
 * it and compare both the returned result and the list. The list tests click and remove by index;
 * the selection and the entry clicked last carry over from step to step, so the order of the calls
 * matters.
 */
#include "explorer/core/batch_collect.h"
#include "support/explorer_files.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

TEST(CollectFolderFiles, AddsEachMovieOnce_ASecondRunMeetsThemAll)
{
    test::ScratchDir dir;
    for (const char* name : {"a.swf", "b.swf", "c.SWF"}) test::WriteSizedFile(dir / name, 20);
    test::WriteSizedFile(dir / "notes.txt", 20);
    fs::create_directory(dir / "sub");
    test::WriteSizedFile(dir / "sub" / "deeper.swf", 20);

    kvx::BatchExportList list;
    const kvx::CollectResult first = kvx::CollectFolderFiles(dir.path().string(), list);
    // The three are a.swf, b.swf and c.SWF: the extension's case does not count, and the flat run
    // does not enter sub.
    EXPECT_EQ(first.added, 3);
    EXPECT_FALSE(first.metListed);
    const kvx::CollectResult second = kvx::CollectFolderFiles(dir.path().string(), list);
    EXPECT_EQ(second.added, 0);
    EXPECT_TRUE(second.metListed);
    EXPECT_EQ(list.Items().size(), 3u);
    EXPECT_EQ(list.FindItemText((dir / "sub" / "deeper.swf").string()), -1);
}

TEST(CollectFolderFilesRecursive, EndsOnALinkCycle_AndTakesProjectorsThatHoldAMovie)
{
    test::ScratchDir dir;
    fs::create_directories(dir / "d" / "e");
    // Both links lead back up: d/self to d, and d/e/up to the top. A walk that followed them
    // blindly would meet movie.swf again under ever longer paths.
    fs::create_directory_symlink(dir / "d", dir / "d" / "self");
    fs::create_directory_symlink(dir.path(), dir / "d" / "e" / "up");
    test::WriteSizedFile(dir / "d" / "e" / "movie.swf", 20);
    test::WriteProjector(dir / "d" / "projector.exe", true);
    test::WriteProjector(dir / "d" / "plain.exe", false);

    kvx::BatchExportList list;
    const kvx::CollectResult result = kvx::CollectFolderFilesRecursive(dir.path().string(), list);
    EXPECT_EQ(result.added, 2);
    std::vector<std::string> items = list.Items();
    // Sorted because the order in which a walk meets the files is not fixed.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{(dir / "d" / "e" / "movie.swf").string(),
                                               (dir / "d" / "projector.exe").string()}));

    // The folder chosen may itself be a link.
    kvx::BatchExportList throughLink;
    EXPECT_EQ(kvx::CollectFolderFilesRecursive((dir / "d" / "self").string(), throughLink).added, 2);
}

TEST(BatchExportList, FindsExactTexts_AndSelectsEntries)
{
    kvx::BatchExportList list;
    list.AddItem("/m/a.swf");
    list.AddItem("/m/b.swf");
    EXPECT_EQ(list.FindItemText("/m/b.swf"), 1);
    EXPECT_EQ(list.FindItemText("/m/B.swf"), -1);
    list.ClickEntry(1, false, false);
    list.ClickEntry(7, false, false);
    EXPECT_EQ(list.Selection(), std::vector<int>{1});
    list.ClickEntry(1, true, false);
    EXPECT_TRUE(list.Selection().empty());
}

// Clicks as an extended-selection list takes them, one after another.
TEST(BatchExportList, Clicks_SelectAloneToggleAndExtend)
{
    kvx::BatchExportList list;
    for (const char* path : {"/m/a.swf", "/m/b.swf", "/m/c.swf", "/m/d.swf", "/m/e.swf"}) list.AddItem(path);
    // Each row starts from the selection the row before left. Selected indices are compared in the
    // order they were added: with 4 selected, Ctrl+Shift on 2 covers 2 to 4 and appends 2 and 3. A
    // Ctrl click that deselects still sets the start of the next run: after it took out 1, Shift
    // on 0 gives 0 and 1.
    const struct {
        size_t index;
        bool toggle, extend;
        std::vector<int> selected;
    } clicks[] = {
        {1, false, false, {1}},
        {3, true, false, {1, 3}},
        {1, true, false, {3}},
        {0, false, true, {0, 1}},         // the run from the entry clicked last
        {4, false, false, {4}},
        {2, true, true, {4, 2, 3}},       // Ctrl+Shift adds the run
        {9, false, false, {4, 2, 3}},     // past the end: nothing
    };
    for (const auto& click : clicks) {
        list.ClickEntry(click.index, click.toggle, click.extend);
        EXPECT_EQ(list.Selection(), click.selected) << click.index;
    }
    list.SelectAll();
    EXPECT_EQ(list.Selection(), (std::vector<int>{0, 1, 2, 3, 4}));
    // The entries behind the removed one move down, so the selected 2, 3 and 4 become 1, 2 and 3.
    list.RemoveItem(1);
    EXPECT_EQ(list.Selection(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(list.IsSelected(3));
    EXPECT_FALSE(list.IsSelected(4));
}

// A removal keeps a Shift click's run starting at the entry clicked last;
// when that entry goes, the run starts at the entry Shift-clicked.
TEST(BatchExportList, ShiftClickAfterARemoval_ExtendsFromTheSameEntry)
{
    kvx::BatchExportList list;
    for (const char* path : {"/m/a.swf", "/m/b.swf", "/m/c.swf", "/m/d.swf", "/m/e.swf"}) list.AddItem(path);
    list.ClickEntry(3, false, false);  // d
    list.RemoveItem(0);                // d is now 2
    // The list is now b, c, d, e, so the run goes from d at 2 to e at 3.
    list.ClickEntry(3, false, true);
    EXPECT_EQ(list.Selection(), (std::vector<int>{2, 3}));
    list.RemoveItem(2);  // the anchor itself
    list.ClickEntry(1, false, true);
    EXPECT_EQ(list.Selection(), std::vector<int>{1});
}

} // namespace

} // namespace kvx
