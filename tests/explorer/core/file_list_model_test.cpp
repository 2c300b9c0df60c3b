/*
 * Checks the rows of a file list: which folder entries become rows, the texts of their columns,
 * sorting, inserting and finding. The fixture fills a scratch folder with files of known sizes;
 * Listed reads it into a model, and Column reads one column back in row order. Possible projectors
 * take another path: the listing gives their names apart from the rows, and a row for one can be
 * put in later with Insert.
 */
#include "explorer/core/file_list_model.h"
#include "explorer/core/file_type_names.h"
#include "support/explorer_files.h"
#include "support/fixtures.h"
#include "support/user_folders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Column(const kvx::FileListModel& model, FileListColumn column)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < model.Count(); ++i) texts.push_back(model.Text(i, column));
    return texts;
}

// a.swf 1535 bytes, b.SWF 1536, e.swf empty, c.flv, d.txt, p.exe (a
// projector), q.exe (not one), pipe.swf (a FIFO) and the folder sub.
class MovieFolder : public ::testing::Test {
protected:
    MovieFolder()
    {
        test::WriteSizedFile(dir / "a.swf", 1535);
        test::WriteSizedFile(dir / "b.SWF", 1536);
        test::WriteSizedFile(dir / "e.swf", 0);
        test::WriteSizedFile(dir / "c.flv", 13, test::kFlvHeader);
        test::WriteSizedFile(dir / "d.txt", 10, "text");
        test::WriteProjector(dir / "p.exe", true);
        test::WriteProjector(dir / "q.exe", false);
        // Named like a movie but not a regular file, so it must not become a row.
        mkfifo((dir / "pipe.swf").c_str(), 0600);
        fs::create_directory(dir / "sub");
    }

    kvx::FileListModel Listed()
    {
        auto listing = kvx::ListFolderForExplorer(dir.path().string());
        // ASSERT cannot be used in a function that returns a value, so after a failed listing an
        // empty model goes back.
        EXPECT_TRUE(listing);
        kvx::FileListModel model;
        if (listing) model.Assign(dir.path().string(), std::move(listing->rows));
        return model;
    }

    test::ScratchDir dir;
};

TEST(FileSizeText, CountsKilobytes_RoundingHalfUp)
{
    // 1535 is 1024 + 511 and rounds down to 1 K; 1536 is 1024 + 512 and rounds up to 2 K. A file
    // of 1 byte would round to 0 but shows 1 K, so only an empty file shows 0 K. With the largest
    // size, adding 512 before dividing would overflow.
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 K"},       {1, "1 K"},       {1023, "1 K"},       {1024, "1 K"},
        {1535, "1 K"},    {1536, "2 K"},    {1048575, "1024 K"}, {uint64_t(1) << 42, "4294967296 K"},
        {UINT64_MAX, "18014398509481984 K"},
    };
    for (const auto& c : cases) EXPECT_EQ(kvx::FileSizeText(c.bytes), c.text) << c.bytes;
}

TEST(FileDateText, IsTheLocalTimeToTheMinute)
{
    test::ScopedEnv zone("TZ", "UTC");
    // Makes the C library take up the changed TZ.
    tzset();
    EXPECT_EQ(kvx::FileDateText(1234567890), "2009-02-13 23:31");
    test::ScopedEnv berlin("TZ", "Europe/Berlin");
    tzset();
    // Berlin is an hour ahead of UTC in February, which also moves the date on by a day.
    EXPECT_EQ(kvx::FileDateText(1234567890), "2009-02-14 00:31");
}

TEST_F(MovieFolder, ListsFoldersMoviesAndVideos_ProjectorsAwaitTheirHeaders)
{
    auto listing = kvx::ListFolderForExplorer(dir.path().string());
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->projectorNames.size(), 2u);  // p.exe and q.exe, read later

    kvx::FileListModel model = Listed();
    EXPECT_EQ(Column(model, FileListColumn::Name), (std::vector<std::string>{"sub", "a.swf", "b.SWF", "c.flv", "e.swf"}));
    EXPECT_EQ(Column(model, FileListColumn::Size), (std::vector<std::string>{"", "1 K", "2 K", "1 K", "0 K"}));
    EXPECT_EQ(model.Text(0, FileListColumn::Type), kvx::FileTypeName("sub", true));
    EXPECT_FALSE(model.Text(1, FileListColumn::Type).empty());
    EXPECT_EQ(model.Text(1, FileListColumn::Modified).size(), 16u);
    EXPECT_EQ(model.RowPath(1), (dir / "a.swf").string());
}

TEST_F(MovieFolder, SortBySize_PutsFoldersFirst_AndASecondClickTurnsItRound)
{
    kvx::FileListModel model = Listed();
    model.ClickColumn(FileListColumn::Size);
    // c.flv is 13 bytes long.
    EXPECT_EQ(Column(model, FileListColumn::Name), (std::vector<std::string>{"sub", "e.swf", "c.flv", "a.swf", "b.SWF"}));
    model.ClickColumn(FileListColumn::Size);
    EXPECT_FALSE(model.SortAscending());
    // The whole order is reversed, folders included, so sub comes last.
    EXPECT_EQ(Column(model, FileListColumn::Name), (std::vector<std::string>{"b.SWF", "a.swf", "c.flv", "e.swf", "sub"}));
    model.ClickColumn(FileListColumn::Name);
    EXPECT_TRUE(model.SortAscending());
    EXPECT_EQ(model.SortColumn(), FileListColumn::Name);

    // A row added later takes its sorted place.
    kvx::FileRow projector;
    projector.name = "p.exe";
    projector.hasStatus = true;
    // It sorts behind sub, a, b, c and e, whose rows are 0 to 4.
    EXPECT_EQ(model.Insert(projector), 5u);
}

TEST_F(MovieFolder, FindIgnoresCase_AndNamesThatAreNotUtf8AreShownEscaped)
{
    test::WriteSizedFile(dir.path() / "caf\xE9.swf", 10);
    kvx::FileListModel model = Listed();
    EXPECT_EQ(model.Find("B.swf"), model.Find("b.SWF"));
    ASSERT_TRUE(model.Find("b.swf"));
    // The file exists, but its type is not listed.
    EXPECT_FALSE(model.Find("d.txt"));
    const auto latin = model.Find("caf\xE9.swf");
    ASSERT_TRUE(latin);
    EXPECT_EQ(model.Text(*latin, FileListColumn::Name), "caf\\xE9.swf");
    // Only the shown text is escaped; the path keeps the raw byte, without which the file could
    // not be opened.
    EXPECT_EQ(model.RowPath(*latin), (dir.path() / "caf\xE9.swf").string());
}

} // namespace

} // namespace kvx
