/*
 * Checks renaming, moving to the trash, finding the extractor tool and starting a program, all
 * with real files in scratch folders. Renames and trash moves are judged by what is left on disk
 * as well as by the result. A started program runs on its own, so its arguments are read back from
 * a file that its script writes.
 */
#include "explorer/core/file_manager_launch.h"
#include "explorer/core/file_operations.h"
#include "support/fixtures.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace kvx {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

TEST(RenameNoReplace, RenamesFilesAndFolders_ButNeverOverAnExistingName)
{
    test::ScratchDir dir;
    std::ofstream(dir / "a.swf") << "movie a";
    std::ofstream(dir / "b.swf") << "movie b";
    fs::create_directory(dir / "folder");
    std::string newPath;

    // One name is taken by a file, the other by a folder. A plain POSIX rename would replace b.swf
    // without a word, so both contents are checked.
    for (const char* taken : {"b.swf", "folder"}) {
        EXPECT_EQ(kvx::RenameNoReplace((dir / "a.swf").string(), taken, newPath), kvx::RenameResult::NameTaken);
        EXPECT_EQ(test::ReadText(dir / "a.swf"), "movie a");
        EXPECT_EQ(test::ReadText(dir / "b.swf"), "movie b");
    }
    ASSERT_EQ(kvx::RenameNoReplace((dir / "a.swf").string(), "c d.swf", newPath), kvx::RenameResult::Renamed);
    EXPECT_EQ(newPath, (dir / "c d.swf").string());
    EXPECT_EQ(test::ReadText(dir / "c d.swf"), "movie a");
    EXPECT_FALSE(fs::exists(dir / "a.swf"));

    ASSERT_EQ(kvx::RenameNoReplace((dir / "folder").string(), "moved", newPath), kvx::RenameResult::Renamed);
    EXPECT_TRUE(fs::is_directory(dir / "moved"));
    EXPECT_EQ(kvx::RenameNoReplace((dir / "gone.swf").string(), "x.swf", newPath), kvx::RenameResult::Failed);
    EXPECT_EQ(errno, ENOENT);
}

TEST(MoveToTrash, AFailingTrash_LeavesTheFileWhereItWas)
{
    test::ScratchDir dir;
    std::ofstream(dir / "keep.swf") << "movie";
    // Makes each move to the trash fail without touching a real trash folder.
    kvx::SetTrashFault([](const std::string&) { return true; });
    std::string error;
    EXPECT_FALSE(kvx::MoveToTrash((dir / "keep.swf").string(), error));
    // The hook is not tied to this test's objects and would go on failing later moves.
    kvx::SetTrashFault(nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(test::ReadText(dir / "keep.swf"), "movie");
}

TEST(ExtractorTool, FoundInToolsFirst_ThenBesideTheData_OnlyWhenItCanRun)
{
    test::ScratchDir dir;
    EXPECT_EQ(kvx::FindExtractorTool(dir.path().string()), "");
    const auto makeTool = [](const fs::path& path, fs::perms perms) {
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, perms);
    };
    makeTool(dir / "Tarvolex.exe", fs::perms::owner_all);
    EXPECT_EQ(kvx::FindExtractorTool(dir.path().string()), (dir / "Tarvolex.exe").string());
    fs::create_directory(dir / "Tools");
    // Readable but not executable, so the search passes over it and takes the one beside the data.
    makeTool(dir / "Tools" / "Tarvolex.exe", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(kvx::FindExtractorTool(dir.path().string()), (dir / "Tarvolex.exe").string());
    fs::permissions(dir / "Tools" / "Tarvolex.exe", fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_EQ(kvx::FindExtractorTool(dir.path().string()), (dir / "Tools" / "Tarvolex.exe").string());
}

// Blanks, quotes and a leading dash reach the tool as one argument each.
TEST(StartDetached, PassesEachArgumentAsItIs)
{
    test::ScratchDir dir;
    const fs::path tool = dir / "tool.sh";
    const fs::path out = dir / "args.txt";
    // The script writes to a .part file and renames it at the end, so once args.txt exists it is
    // complete.
    std::ofstream(tool) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" << out.string() << ".part\"\n"
                        << "mv \"" << out.string() << ".part\" \"" << out.string() << "\"\n";
    fs::permissions(tool, fs::perms::owner_all);
    // A shell would split at the blanks and act on the semicolon and the $(...); the output must
    // show them unchanged.
    ASSERT_TRUE(kvx::StartDetached({tool.string(), "/My Movies/a b.exe", "-x;$(rm -rf /)", "'\""}));
    for (int i = 0; i < 300 && !fs::exists(out); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(test::ReadText(out), "[/My Movies/a b.exe][-x;$(rm -rf /)]['\"]");

    // Cleared first, so that ENOENT must come from this call.
    errno = 0;
    EXPECT_FALSE(kvx::StartDetached({(dir / "missing").string()}));
    EXPECT_EQ(errno, ENOENT);
}

} // namespace

} // namespace kvx
