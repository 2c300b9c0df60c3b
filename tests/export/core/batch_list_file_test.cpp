#include "export/core/batch_list_file.h"
#include "support/user_folders.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace kvx {

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Utf16Lines(const std::u16string& text)
{
    std::vector<uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    return bytes;
}

// An empty line, a line naming a deleted file, a line of an existing path
// with a NUL and more after it, and two lines naming the same existing file
// load as two identical items.
TEST(BatchListFile, LoadsExistingPathsInOrder_KeepsDuplicates_DropsEmptyAndMissingLines)
{
    test::ScratchDir dir;
    test::WriteFile(dir / "é.swf", {1});
    const std::u16string existing = u"" + (dir / "é.swf").u16string();
    const std::u16string missing = (dir / "gone.swf").u16string();
    const std::u16string withNul = existing + std::u16string(1, u'\0') + u"x";
    test::WriteFile(dir / "list",
                    Utf16Lines(existing + u"\n\n" + missing + u"\n" + withNul + u"\n" + existing + u"\n"));
    const std::string path = (dir / "é.swf").string();
    EXPECT_EQ(kvx::LoadBatchList((dir / "list").string()), (std::vector<std::string>{path, path}));
    EXPECT_TRUE(kvx::LoadBatchList((dir / "none").string()).empty());
}

TEST(BatchListFile, SavesOnePathALineInUtf16_AndAnEmptyListLeavesNoFile)
{
    test::ScratchDir dir;
    const fs::path list = dir / "hstRcd.item";
    ASSERT_TRUE(kvx::SaveBatchList(list.string(), {"/a/b.swf", "", "/ü.swf"}));
    EXPECT_EQ(test::ReadBytes(list), Utf16Lines(u"/a/b.swf\n/ü.swf\n"));
    EXPECT_EQ(kvx::ParseBatchListText(test::ReadBytes(list)), (std::vector<std::string>{"/a/b.swf", "/ü.swf"}));
    ASSERT_TRUE(kvx::SaveBatchList(list.string(), {}));
    EXPECT_FALSE(fs::exists(list));
}

TEST(BatchListFile, ASaveThatStopsPartWay_KeepsTheOldList)
{
    test::ScratchDir dir;
    const fs::path list = dir / "hstRcd.item";
    ASSERT_TRUE(kvx::SaveBatchList(list.string(), {"/a/b.swf"}));
    const std::vector<std::string> many(400, "/a/folder/with/a/long/name/movie.swf");
    // A file size limit makes the write stop part of the way through.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = kvx::SaveBatchList(list.string(), many);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(kvx::ParseBatchListText(test::ReadBytes(list)), std::vector<std::string>{"/a/b.swf"});
}

// The process is killed in the middle of the rewrite (the file size limit's
// signal ends it there): the old list stays whole, and what the killed write
// left beside it goes at the next save.
TEST(BatchListFile, AWriteKilledPartWay_KeepsTheOldList_AndTheNextSaveClearsUp)
{
    test::ScratchDir dir;
    const fs::path list = dir / "hstRcd.item";
    // Written directly: this process has not saved into the folder yet.
    test::WriteFile(list, kvx::BatchListText({"/a/b.swf"}));
    const std::vector<std::string> many(400, "/a/folder/with/a/long/name/movie.swf");
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        kvx::SaveBatchList(list.string(), many);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the write was not killed: " << status;
    EXPECT_EQ(kvx::ParseBatchListText(test::ReadBytes(list)), std::vector<std::string>{"/a/b.swf"});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2) << "the list and the killed write's part";

    ASSERT_TRUE(kvx::SaveBatchList(list.string(), {"/c/d.swf"}));
    EXPECT_EQ(kvx::ParseBatchListText(test::ReadBytes(list)), std::vector<std::string>{"/c/d.swf"});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "the part is gone";
}

TEST(BatchListFile, IsKeptInTheStateFolder_WhichSavingMakes)
{
    // The private temporary folder is removed at exit, so the list cannot live there.
    test::ScopedUserFolders folders;
    const std::string path = kvx::BatchListFilePath();
    EXPECT_EQ(path, (folders.Home() / ".local/state/korvex/hstRcd.item").string());
    ASSERT_TRUE(kvx::SaveBatchList(path, {"/a/b.swf"}));
    EXPECT_TRUE(fs::exists(fs::u8path(path)));
}

} // namespace

} // namespace kvx
