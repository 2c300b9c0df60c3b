/*
 * Shows how FileReplaceBatch holds file writes back. While a batch is open, the ordinary write
 * helpers find it without being handed it, and the old files stay readable under their names until
 * Commit. Commit refuses if a write failed in the meantime, and a batch destroyed without it
 * discards what was pending. Batches nest: the innermost is the current one, and the outer one
 * takes over again when it goes out of scope.
 */
#include "util/file_io.h"
#include "util/file_replace_batch.h"
#include "util/temp_folder.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

// Hidden entries count as well, so a leftover temporary raises the number.
size_t EntriesIn(const test::ScratchDir& dir)
{
    return size_t(std::distance(fs::directory_iterator(dir.path()), {}));
}

// A folder already holding a.txt and b.txt ("old a", "old b").
void WriteOldFiles(const test::ScratchDir& dir)
{
    ASSERT_TRUE(WriteStringToFile((dir / "a.txt").string(), "old a", false));
    ASSERT_TRUE(WriteStringToFile((dir / "b.txt").string(), "old b", false));
}

TEST(FileReplaceBatch, CommitReplacesEveryFileAndAddsTheNewOnes)
{
    test::ScratchDir dir;
    WriteOldFiles(dir);
    chmod((dir / "a.txt").c_str(), 0640);
    {
        FileReplaceBatch batch;
        ASSERT_TRUE(WriteStringToFile((dir / "a.txt").string(), "new a", false));
        ASSERT_TRUE(WriteStringToFile((dir / "b.txt").string(), "first b", false));
        // The same file is written twice in one batch. The later content wins, together with its
        // byte order mark.
        ASSERT_TRUE(WriteStringToFile((dir / "b.txt").string(), "new b", true));
        ASSERT_TRUE(WriteStringToFile((dir / "c.txt").string(), "new c", false));
        EXPECT_EQ(test::ReadText((dir / "a.txt").string()), "old a") << "nothing is replaced before the commit";
        EXPECT_FALSE(fs::exists(dir / "c.txt"));
        EXPECT_TRUE(batch.Commit());
        // The batch object still exists here, but Commit has ended its hold on writes.
        ASSERT_TRUE(WriteStringToFile((dir / "d.txt").string(), "after", false)) << "a closed batch writes directly";
        EXPECT_EQ(test::ReadText((dir / "d.txt").string()), "after");
    }
    EXPECT_EQ(test::ReadText((dir / "a.txt").string()), "new a");
    EXPECT_EQ(test::ReadText((dir / "b.txt").string()), "\xEF\xBB\xBF" "new b");
    EXPECT_EQ(test::ReadText((dir / "c.txt").string()), "new c");
    struct stat st {};
    ASSERT_EQ(stat((dir / "a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its mode";
    // The four are a.txt, b.txt, c.txt and d.txt.
    EXPECT_EQ(EntriesIn(dir), 4u) << "no temporary file is left";
}

TEST(FileReplaceBatch, AFailedWriteOrNoCommitLeavesEveryOldFile)
{
    test::ScratchDir dir;
    WriteOldFiles(dir);
    {
        FileReplaceBatch batch;
        ASSERT_TRUE(WriteStringToFile((dir / "a.txt").string(), "new a", false));
        // A failure in the middle does not stop later writes from reporting success. It is
        // remembered, and Commit then refuses the whole batch, including the good writes before
        // and after it.
        EXPECT_FALSE(WriteStringToFile((dir / "missing/x.txt").string(), "x", false));
        ASSERT_TRUE(WriteStringToFile((dir / "b.txt").string(), "new b", false));
        EXPECT_FALSE(batch.Commit());
    }
    {
        // Leaving the block without Commit is the case tested here.
        FileReplaceBatch abandoned;
        ASSERT_TRUE(WriteStringToFile((dir / "a.txt").string(), "new a", false));
        ASSERT_TRUE(WriteStringToFile((dir / "c.txt").string(), "new c", false));
    }
    EXPECT_EQ(test::ReadText((dir / "a.txt").string()), "old a");
    EXPECT_EQ(test::ReadText((dir / "b.txt").string()), "old b");
    EXPECT_EQ(EntriesIn(dir), 2u) << "the temporaries are removed and no new file appears";
}

TEST(FileReplaceBatch, TemporariesAreWrittenAtOnce)
{
    FileReplaceBatch batch;
    const std::string temp = CreateTempFile(PrivateTempFolder(), "~tag_");
    ASSERT_FALSE(temp.empty());
    // The batch is open and never committed, yet the content must be there at once, since a
    // temporary is usually read back by the code that wrote it.
    ASSERT_TRUE(WriteStringToFile(temp, "movie", false));
    EXPECT_EQ(test::ReadText(temp), "movie") << "a temporary is read back before the batch commits";
    DeleteFileAnsi(temp);
}

TEST(FileReplaceBatch, AnInnerBatchCommitsItsOwnFilesOnly)
{
    test::ScratchDir dir;
    WriteOldFiles(dir);
    {
        FileReplaceBatch outer;
        ASSERT_TRUE(WriteStringToFile((dir / "a.txt").string(), "new a", false));
        {
            FileReplaceBatch inner;
            ASSERT_TRUE(WriteStringToFile((dir / "b.txt").string(), "new b", false));
            // This makes b.txt final at once, without waiting for the outer batch. The pending
            // a.txt belongs to the outer batch, which never commits, so its old content stays.
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(FileReplaceBatch::Current(), &outer);
        EXPECT_EQ(test::ReadText((dir / "b.txt").string()), "new b");
        EXPECT_EQ(test::ReadText((dir / "a.txt").string()), "old a");
    }
    EXPECT_EQ(FileReplaceBatch::Current(), nullptr);
    EXPECT_EQ(test::ReadText((dir / "a.txt").string()), "old a");
}

} // namespace

} // namespace kvx
