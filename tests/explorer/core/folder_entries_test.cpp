/*
 * Checks how a folder's entries are read and how names are ordered. A scratch folder holds one
 * entry of each kind, among them links and a pipe, and the flags of each are compared with its
 * name. Failures are brought about with paths that are no folder and with a fault hook.
 */
#include "explorer/core/folder_entries.h"
#include "support/fixtures.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const std::vector<kvx::FolderEntry>& entries)
{
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    // The system returns entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CompareNames, IgnoresCaseFirst_ThenOrdersByBytes)
{
    // In the expected order. B and b are equal without case, so the bytes decide: 0x42 comes
    // before 0x62. Z follows c because case is ignored first.
    const std::vector<std::string> sorted = {"", "a", "B", "b", "b2", "c", "Z", "\xC3\xA9", "\xFF"};
    for (size_t i = 0; i < sorted.size(); ++i)
        for (size_t j = 0; j < sorted.size(); ++j) {
            const int order = kvx::CompareNames(sorted[i], sorted[j]);
            // Each pair is compared both ways round, so the sign must turn with the order, and
            // only a name against itself gives 0.
            EXPECT_EQ(order < 0, i < j) << sorted[i] << " " << sorted[j];
            EXPECT_EQ(order == 0, i == j) << sorted[i] << " " << sorted[j];
        }
}

TEST(ReadFolderEntries, KeepsNamesThatAreNotUtf8_AndTellsFoldersAndLinksApart)
{
    test::ScratchDir dir;
    fs::create_directory(dir / "sub");
    std::ofstream(dir / "movie.swf") << "FWS";
    std::ofstream(dir.path() / "caf\xE9.swf") << "FWS";  // Latin-1, not UTF-8
    fs::create_directory_symlink(dir / "sub", dir / "link");
    fs::create_symlink(dir / "gone", dir / "dangling.swf");
    ASSERT_EQ(mkfifo((dir / "pipe.swf").c_str(), 0600), 0);

    const auto all = kvx::ReadFolderEntries(dir.path().string(), kvx::EntryDetail::Full);
    ASSERT_TRUE(all);
    EXPECT_EQ(Names(*all),
              (std::vector<std::string>{"caf\xE9.swf", "dangling.swf", "link", "movie.swf", "pipe.swf", "sub"}));
    for (const auto& entry : *all) {
        SCOPED_TRACE(entry.name);
        // A link to a folder counts as a folder and as a link. The pipe is neither folder nor
        // file.
        EXPECT_EQ(entry.isFolder, entry.name == "sub" || entry.name == "link");
        EXPECT_EQ(entry.isFile, entry.name == "movie.swf" || entry.name == "caf\xE9.swf");
        EXPECT_EQ(entry.isLink, entry.name == "link" || entry.name == "dangling.swf");
        // The dangling link's target is missing, so there is no status to read.
        EXPECT_EQ(entry.hasStatus, entry.name != "dangling.swf");
        if (entry.name == "movie.swf") {
            EXPECT_EQ(entry.size, 3u);
        }
    }

    const auto folders = kvx::ReadFolderEntries(dir.path().string(), kvx::EntryDetail::FoldersOnly);
    ASSERT_TRUE(folders);
    EXPECT_EQ(Names(*folders), (std::vector<std::string>{"link", "sub"}));
}

TEST(ReadFolderEntries, MissingFolderOrFaultHook_GiveNothing)
{
    test::ScratchDir dir;
    EXPECT_FALSE(kvx::ReadFolderEntries((dir / "missing").string(), kvx::EntryDetail::Full));
    // This path exists but is not a folder.
    EXPECT_FALSE(kvx::ReadFolderEntries("/dev/null", kvx::EntryDetail::Full));

    kvx::SetFolderListFault([&](const std::string& folder) { return folder == dir.path().string(); });
    EXPECT_FALSE(kvx::ReadFolderEntries(dir.path().string(), kvx::EntryDetail::FoldersOnly));
    EXPECT_EQ(errno, EACCES);
    // The hook refers to dir, so it must be removed before dir is destroyed. The same folder can
    // then be read, which shows that the hook caused the failure.
    kvx::SetFolderListFault(nullptr);
    EXPECT_TRUE(kvx::ReadFolderEntries(dir.path().string(), kvx::EntryDetail::FoldersOnly));
}

} // namespace

} // namespace kvx
