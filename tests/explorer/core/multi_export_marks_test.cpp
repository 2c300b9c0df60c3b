/*
 * Exercises the tree of marks behind multi-export and the list that feeds it. Paths are added and
 * removed one by one, and the state of a file or of a folder above it is read back as None,
 * Partial or Complete. The first test writes real files, because a folder is complete only when
 * measured against what is on disk; the others use invented paths. The last test changes the marks
 * only through the list's items.
 */
#include "explorer/core/batch_collect.h"
#include "explorer/core/multi_export_marks.h"
#include "support/explorer_files.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

using Mark = kvx::MultiExportMark;

TEST(MultiExportPathTree, FolderGoesFromPartialToComplete_AndASubFolderMakesItPartialAgain)
{
    test::ScratchDir dir;
    // c.SWF counts as a movie despite its capitals: with two of the three marked the folder stays
    // partial. notes.txt does not count, so the third mark completes it.
    for (const char* name : {"a.swf", "b.swf", "c.SWF"}) test::WriteSizedFile(dir / name, 20);
    test::WriteSizedFile(dir / "notes.txt", 20);
    fs::create_directory(dir / "sub");
    test::WriteSizedFile(dir / "sub" / "deeper.swf", 20);
    const std::string folder = dir.path().string();

    kvx::MultiExportPathTree marks;
    EXPECT_EQ(marks.GetState(folder), Mark::None);
    marks.AddPath(folder + "/a.swf");
    marks.AddPath(folder + "/b.swf");
    // A marked file reads Partial itself; here Complete is reached only by folders.
    EXPECT_EQ(marks.GetState(folder + "/a.swf"), Mark::Partial);
    EXPECT_EQ(marks.GetState(folder + "/c.SWF"), Mark::None);
    EXPECT_EQ(marks.GetState(folder), Mark::Partial);
    EXPECT_EQ(marks.GetState(dir.path().parent_path().string()), Mark::Partial);
    marks.AddPath(folder + "/c.SWF");
    EXPECT_EQ(marks.GetState(folder), Mark::Complete);
    EXPECT_EQ(marks.GetState(folder + "/"), Mark::Complete);
    // The sub-folder's node is a child the folder's count leaves out.
    marks.AddPath(folder + "/sub/deeper.swf");
    EXPECT_EQ(marks.GetState(folder + "/sub"), Mark::Complete);
    EXPECT_EQ(marks.GetState(folder), Mark::Partial);
}

TEST(MultiExportPathTree, RemovesFilesWithTheirEmptyFolders_ButNeverAFolderWithContent)
{
    kvx::MultiExportPathTree marks;
    EXPECT_TRUE(marks.RemovePath("/x/y.swf"));  // nothing stored
    marks.AddPath("/m/one/a.swf");
    marks.AddPath("/m/two/b.swf");
    // A folder with marks below it and an unmarked name are both refused, and a.swf keeps its
    // mark.
    EXPECT_FALSE(marks.RemovePath("/m/one"));
    EXPECT_FALSE(marks.RemovePath("/m/one/missing.swf"));
    EXPECT_EQ(marks.GetState("/m/one/a.swf"), Mark::Partial);

    EXPECT_TRUE(marks.RemovePath("/m/one/a.swf"));
    EXPECT_EQ(marks.GetState("/m/one"), Mark::None);
    // The folder "one" went with its last file, but "/m" still holds "two".
    EXPECT_EQ(marks.GetState("/m"), Mark::Partial);
    EXPECT_TRUE(marks.RemovePath("/m/two/b.swf"));
    EXPECT_EQ(marks.GetState("/m"), Mark::None);
    EXPECT_EQ(marks.GetState("/"), Mark::None);
}

TEST(MultiExportPathTree, StoresOnlyAbsolutePathsBelowTheRoot_MatchingCaseExactly)
{
    kvx::MultiExportPathTree marks;
    for (const char* path : {"", "/", "relative/a.swf", "//"}) marks.AddPath(path);
    EXPECT_EQ(marks.GetState("/"), Mark::None);
    EXPECT_EQ(marks.GetState("relative/a.swf"), Mark::None);
    marks.AddPath("/M//a.swf");
    EXPECT_EQ(marks.GetState("/M/a.swf"), Mark::Partial);
    EXPECT_EQ(marks.GetState("/m/a.swf"), Mark::None);
    marks.Clear();
    EXPECT_EQ(marks.GetState("/M/a.swf"), Mark::None);
}

TEST(BatchExportList, KeepsItsMarksInStep_AndTellsEachChange)
{
    kvx::BatchExportList list;
    int told = 0;
    list.onMarksChanged = [&told] { ++told; };
    list.AddItem("/m/a.swf");
    list.AddItem("/m/a.swf");
    list.AddItem("/m/b.swf");
    EXPECT_EQ(told, 3);
    // The index refers to the list as it is now: the items left are a.swf and b.swf, so index 0 is
    // a.swf once more.
    list.RemoveItem(0);
    // The same path is still listed once.
    EXPECT_EQ(list.Marks().GetState("/m/a.swf"), Mark::Partial);
    list.RemoveItem(0);
    EXPECT_EQ(list.Marks().GetState("/m/a.swf"), Mark::None);
    EXPECT_EQ(list.Marks().GetState("/m/b.swf"), Mark::Partial);
    list.RemoveItem(0);
    EXPECT_EQ(list.Marks().GetState("/m"), Mark::None);
    // Three adds and three removals are told once each, even the repeated add.
    EXPECT_EQ(told, 6);
}

} // namespace

} // namespace kvx
