/*
 * Checks the folder history as a list of entries with a current index: how adding, stepping back
 * and forward, and the cap on its length change the two.
 */
#include "explorer/core/folder_history.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(FolderHistory, BackAndForwardWalkTheEntries_AndANewFolderDropsTheOnesAhead)
{
    kvx::FolderHistory history;
    EXPECT_FALSE(history.Back());
    for (const char* folder : {"/a", "/b", "/c"}) history.Add(folder);
    EXPECT_EQ(history.Back(), "/b");
    EXPECT_EQ(history.Back(), "/a");
    EXPECT_FALSE(history.Back());
    EXPECT_EQ(history.Index(), 0u);
    EXPECT_EQ(history.Forward(), "/b");

    // The index stands on "/b" here, so "/c" ahead of it is dropped and "/d" follows "/b".
    history.Add("/d");
    EXPECT_EQ(history.Entries(), (std::vector<std::string>{"/a", "/b", "/d"}));
    EXPECT_FALSE(history.Forward());
}

TEST(FolderHistory, ReloadingTheShownFolderAddsNothing_AndTheListStopsAtItsCap)
{
    kvx::FolderHistory history;
    history.Add("/a");
    history.Add("/a");
    EXPECT_EQ(history.Entries().size(), 1u);

    // The names all differ, so none counts as a reload, and the oldest entries make room for the
    // newest.
    for (int i = 0; i < 250; ++i) history.Add("/f" + std::to_string(i));
    EXPECT_EQ(history.Entries().size(), kvx::FolderHistory::kMaxEntries);
    EXPECT_EQ(history.Entries().back(), "/f249");
    EXPECT_EQ(history.Index(), kvx::FolderHistory::kMaxEntries - 1);
    EXPECT_TRUE(history.CanGoBack());
}

} // namespace

} // namespace kvx
