/*
 * Makes temporary names and folders on the real disk and checks which number comes next, where the
 * results lie and what is left afterwards. A name counts as taken only once something exists under
 * it, so the tests create files between calls to move the number on. Removal at process end can't
 * be seen from inside the process, so one test starts this same binary again, and the child
 * reports its paths through a file. The last test covers a buffer that owns a folder for as long
 * as it lives.
 */
#include "appcore/file_dump_buffer.h"
#include "appcore/temp_names.h"
#include "support/fixtures.h"
#include "support/run_command.h"
#include "support/user_folders.h"
#include "util/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace kvx {

namespace fs = std::filesystem;

namespace {

// Environment variable with two uses: it carries the path of the report file, and its presence
// tells the child test that it was started on purpose.
constexpr char kChildOutput[] = "KORVEX_TEST_TEMP_NAMES_OUTPUT";

void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

TEST(TempNames, UniqueNameIsFreeUntilItsFileIsMade)
{
    test::ScratchDir dir;
    const std::string folder = dir.path().string();
    const std::string first = kvx::MakeUniqueFileName(folder);
    EXPECT_EQ(first, folder + "/~0.tmp");
    // The trailing slash must not be doubled: the folder with and without it gives the same name.
    EXPECT_EQ(kvx::MakeUniqueFileName(folder + "/"), first) << "not made yet, so handed out again";
    EXPECT_FALSE(fs::exists(first));
    Touch(first);
    EXPECT_EQ(kvx::MakeUniqueFileName(folder), folder + "/~1.tmp");
    // A directory takes a name just as a file does, so the next number is 1.
    fs::create_directory(dir / "~replace_0.swf");
    EXPECT_EQ(kvx::MakeUniqueFileName(folder, "~replace_", "swf"), folder + "/~replace_1.swf");
}

TEST(TempNames, DefaultsLieInThePrivateFolder)
{
    const std::string folder = kvx::PrivateTempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string name = kvx::MakeUniqueFileName();
    EXPECT_EQ(fs::path(name).parent_path(), fs::path(folder));
    EXPECT_TRUE(fs::path(name).filename().string().starts_with("~"));
    EXPECT_EQ(fs::path(name).extension(), ".tmp");

    const std::string sub = kvx::MakeTempSubFolder(true);
    EXPECT_EQ(sub.rfind(folder + "/", 0), 0u);
    EXPECT_EQ(sub.back(), '/');
    EXPECT_TRUE(fs::is_directory(sub));
    fs::remove(sub);
}

TEST(TempNames, TempSubFoldersAreNumbered)
{
    test::ScratchDir dir;
    const std::string base = dir.path().string();
    EXPECT_EQ(kvx::MakeTempSubFolder(false, base), base + "/0/");
    // With false the path is only worked out, so the next call gets number 0 again and creates it.
    EXPECT_FALSE(fs::exists(dir / "0"));
    EXPECT_EQ(kvx::MakeTempSubFolder(true, base), base + "/0/");
    EXPECT_TRUE(fs::is_directory(dir / "0"));
    // Folder 0 exists and a plain file now blocks 1, which leaves 2 as the lowest free number.
    Touch(dir / "1");
    EXPECT_EQ(kvx::MakeTempSubFolder(true, base + "/"), base + "/2/");
}

// Runs in a child process of the next test: hands out names, makes their
// files, reports them and the private folder, and ends normally.
TEST(TempNamesChild, HandsOutNamesAndExits)
{
    const char* output = std::getenv(kChildOutput);
    if (!output) GTEST_SKIP() << "run by TempNames.EverythingHandedOut_IsGoneAfterTheProcessEnds";
    // Lies beside the report, outside the private folder, so removal of a single file can be told
    // from removal of the whole private folder.
    const fs::path outside = fs::path(output).parent_path() / "outside";
    fs::create_directories(outside);
    std::ofstream report(output);
    for (const std::string& name : {kvx::MakeUniqueFileName(), kvx::MakeUniqueFileName(outside.string(), "~tag_", "png")}) {
        Touch(name);
        ASSERT_TRUE(fs::exists(name));
        report << name << "\n";
    }
    report << kvx::PrivateTempFolder() << "\n";
}

TEST(TempNames, EverythingHandedOut_IsGoneAfterTheProcessEnds)
{
    test::ScratchDir dir;
    const fs::path output = dir / "names.txt";
    // The child inherits its environment when it starts, so both variables have to be set before
    // RunCommand.
    test::ScopedEnv tmp("TMPDIR", dir.path().string());
    test::ScopedEnv child(kChildOutput, output.string());
    // The link is resolved here because /proc/self means whichever process opens it.
    const test::CommandResult run =
        test::RunCommand(fs::read_symlink("/proc/self/exe").string(), {"--gtest_filter=TempNamesChild.*"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    std::ifstream in(output);
    std::vector<std::string> paths;
    for (std::string line; std::getline(in, line);) paths.push_back(line);
    // Two file names come first and the private folder last, which is why paths[2] is the folder.
    ASSERT_EQ(paths.size(), 3u) << run.out;
    EXPECT_EQ(fs::path(paths[2]).parent_path(), dir.path()) << "the private folder lies in $TMPDIR";
    for (const std::string& path : paths) EXPECT_FALSE(fs::exists(path)) << path;
    // The child made this folder itself and was only given a name inside it, so it has to stay.
    EXPECT_TRUE(fs::is_directory(dir / "outside"));
}

class TextDumpBuffer : public CFileDumpBuffer {
public:
    std::string Dump(uint64_t key, const std::string& text)
    {
        // The file name is appended directly, so Folder() has to end in a slash.
        const std::string path = Folder() + std::to_string(key) + ".txt";
        std::ofstream(path) << text;
        // Entering the path under its key is what lets GetDumpedFile find it; key 8 is never
        // entered and must not be found.
        Files()[key] = path;
        return path;
    }
};

TEST(FileDumpBuffer, OwnsItsFolderAndHandsOutTheFilesWritten)
{
    std::string folder;
    {
        TextDumpBuffer buffer;
        folder = buffer.Folder();
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.rfind(kvx::PrivateTempFolder() + "/", 0), 0u);
        EXPECT_TRUE(fs::is_directory(folder));

        std::string path;
        EXPECT_FALSE(buffer.GetDumpedFile(7, path));
        const std::string written = buffer.Dump(7, "trace()");
        EXPECT_TRUE(buffer.GetDumpedFile(7, path));
        EXPECT_EQ(path, written);
        EXPECT_FALSE(buffer.GetDumpedFile(8, path));

        fs::create_directory(folder + "sub");
        EXPECT_EQ(buffer.Clear(), 1);
        EXPECT_FALSE(buffer.GetDumpedFile(7, path));
        EXPECT_FALSE(fs::exists(written));
        EXPECT_TRUE(fs::is_directory(folder + "sub"));
        // Puts a file back beside the subfolder, so the destructor has to remove a folder that
        // isn't empty.
        buffer.Dump(9, "x");
    }
    EXPECT_FALSE(fs::exists(folder));
}

} // namespace

} // namespace kvx
