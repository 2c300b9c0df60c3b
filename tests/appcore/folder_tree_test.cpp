/*
 * Exercises the folder functions on the real file system: creating paths, asking before creating,
 * testing for write access, and deleting and copying trees. Tests build their folders in a scratch
 * folder and use paths under /proc for cases that must fail. Questions and failure reports go to
 * one registered prompt, which the tests replace with a scripted one that records them. The delete
 * and copy tests share one rule: symbolic links are not followed, so what they point to stays
 * untouched.
 */
#include "appcore/folder_tree.h"
#include "support/fixtures.h"
#include "util/folder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kvx {

namespace fs = std::filesystem;

namespace {

// Answers the folder prompt as told and keeps what it was shown.
class ScriptedFolderPrompt : public FolderPrompt {
public:
    // Registers itself here and clears the registration when destroyed, so it must live as long as
    // the calls under test. Keep one alive at a time, because destroying any of them clears the
    // registration.
    explicit ScriptedFolderPrompt(bool answer) : answer_(answer) { SetFolderPrompt(this); }
    ~ScriptedFolderPrompt() override { SetFolderPrompt(nullptr); }
    bool ConfirmCreate(const std::u16string& message) override
    {
        questions.push_back(message);
        return answer_;
    }
    void ReportFailure(const std::u16string& message) override { failures.push_back(message); }
    std::vector<std::u16string> questions;
    std::vector<std::u16string> failures;

private:
    bool answer_;
};

// Replaces existing content. The parent folder must exist, because a failed open is not reported.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadFile(const fs::path& path)
{
    // A file that cannot be opened reads as empty, so comparing with a non-empty text also proves
    // that the file is there.
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FolderTree, CreateFolderPath_MakesEveryLevel_AndRefusesBadPaths)
{
    test::ScratchDir dir;
    const fs::path deep = dir / "a" / "b" / "c";
    EXPECT_TRUE(kvx::CreateFolderPath(deep.string()));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(kvx::CreateFolderPath((dir / "a/").string())) << "already there";

    // Cleared first because a stale value from an earlier call could otherwise satisfy the check.
    errno = 0;
    EXPECT_FALSE(kvx::CreateFolderPath("relative/folder"));
    EXPECT_EQ(errno, EINVAL);
    // Linux itself accepts this control character in a name, so the refusal is the function's own
    // rule.
    EXPECT_FALSE(kvx::CreateFolderPath((dir / "bad\x01").string()));
    errno = 0;
    // /proc/version is a file, so nothing can be created below it, not even by root. A folder
    // without write permission would not stop root.
    EXPECT_FALSE(kvx::CreateFolderPath("/proc/version/sub"));
    EXPECT_NE(errno, 0);
    WriteFile(dir / "file", "x");
    // An existing path counts as success only if it is a folder.
    EXPECT_FALSE(kvx::CreateFolderPath((dir / "file").string()));
}

TEST(FolderTree, EnsureFolderExists_AsksFirst_AndTellsTheSystemsReason)
{
    test::ScratchDir dir;
    const std::string folder = (dir / "new" / "deeper").string();
    const std::u16string question =
        u"Directory \"" + fs::path(folder).u16string() + u"\" does not exist. Would you like to create it now?";
    {
        // The block ends the refusing prompt's registration before the agreeing one below is set
        // up.
        ScriptedFolderPrompt no(false);
        EXPECT_FALSE(kvx::EnsureFolderExists(folder, true));
        EXPECT_EQ(no.questions, std::vector<std::u16string>{question});
        EXPECT_FALSE(fs::exists(folder));
        // The folder is still missing after the refusal. This call creates it without a question,
        // so the next one finds it and the number of questions stays at 1.
        EXPECT_TRUE(kvx::EnsureFolderExists(folder, false)) << "without asking";
        EXPECT_TRUE(kvx::EnsureFolderExists(folder, true)) << "there already";
        EXPECT_EQ(no.questions.size(), 1u);
    }
    ScriptedFolderPrompt yes(true);
    EXPECT_TRUE(kvx::EnsureFolderExists((dir / "other").string(), true));
    EXPECT_TRUE(fs::is_directory(dir / "other"));

    // The user agrees but creation fails, so a report follows: a fixed first line, then the
    // system's text for ENOTDIR.
    EXPECT_FALSE(kvx::EnsureFolderExists("/proc/version/sub", true));
    ASSERT_EQ(yes.failures.size(), 1u);
    EXPECT_EQ(yes.failures[0], u"Failed to create directory:\r\nNot a directory");
    EXPECT_FALSE(kvx::EnsureFolderExists("/proc/version/sub", false));
    EXPECT_EQ(yes.failures.size(), 1u) << "only asking tells";
}

TEST(FolderTree, CheckTargetFolderWritable_LeavesNoTestFolder)
{
    test::ScratchDir dir;
    ScriptedFolderPrompt prompt(true);
    const fs::path target = dir / "out" / "movies";
    EXPECT_TRUE(kvx::CheckTargetFolderWritable(target.string()));
    EXPECT_TRUE(fs::is_directory(target)) << "the target and its parents stay";
    EXPECT_TRUE(fs::is_empty(target));

    // Someone else's testDir0 is left alone; a file of our own tests instead.
    fs::create_directory(target / "testDir0");
    WriteFile(target / "testDir0" / "theirs", "x");
    EXPECT_TRUE(kvx::CheckTargetFolderWritable(target.string() + "/"));
    EXPECT_EQ(ReadFile(target / "testDir0" / "theirs"), "x");
    // One entry means that testDir0 is still there and that whatever the check created beside it
    // is gone again.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), {}), 1);
    EXPECT_TRUE(prompt.failures.empty());

    // Three ways to fail: a file in place of a folder, a folder that accepts no new entries, and
    // an empty path. One report for each makes the 3 below.
    for (const std::string folder : {"/proc/version", "/proc", ""}) {
        EXPECT_FALSE(kvx::CheckTargetFolderWritable(folder)) << folder;
    }
    EXPECT_EQ(prompt.failures.size(), 3u);
    EXPECT_EQ(prompt.failures[0].rfind(u"Failed to create directory:\r\n", 0), 0u);
}

TEST(FolderTree, DeleteFolderTree_RemovesReadOnlyEntries_ButNeverFollowsLinks)
{
    test::ScratchDir dir;
    // Lies beside the tree and is reached from it through links, so any loss here means that a
    // link was followed.
    const fs::path outside = dir / "outside";
    fs::create_directories(outside / "kept");
    WriteFile(outside / "kept.txt", "keep");

    const fs::path tree = dir / "tree";
    fs::create_directories(tree / "a" / "b" / "c");
    WriteFile(tree / "a" / "read-only.txt", "x");
    fs::permissions(tree / "a" / "read-only.txt", fs::perms::owner_read);
    WriteFile(tree / "a" / "b" / "c" / "deep.txt", "x");
    // Removing an entry needs write permission on the folder that holds it. For an ordinary user
    // the call therefore has to change the mode of "b" before it can delete "c".
    fs::permissions(tree / "a" / "b", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_directory_symlink(outside, tree / "a" / "link");
    fs::create_symlink(outside / "kept.txt", tree / "file-link");

    EXPECT_TRUE(kvx::DeleteFolderTree(tree.string() + "/"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(ReadFile(outside / "kept.txt"), "keep");
    EXPECT_TRUE(fs::is_directory(outside / "kept"));

    // Here the link is the argument itself and not an entry met on the way down, and it is refused
    // outright.
    fs::create_directory_symlink(outside, dir / "folder-link");
    EXPECT_FALSE(kvx::DeleteFolderTree((dir / "folder-link").string())) << "a link is no folder of ours";
    EXPECT_TRUE(fs::exists(outside / "kept.txt"));
    EXPECT_FALSE(kvx::DeleteFolderTree((dir / "missing").string()));
}

TEST(FolderTree, DeleteFilesInFolder_LeavesFoldersAndLinkTargets)
{
    test::ScratchDir dir;
    const fs::path folder = dir / "dump";
    fs::create_directories(folder / "sub");
    WriteFile(folder / "sub" / "inner.txt", "x");
    WriteFile(folder / "a.txt", "x");
    WriteFile(folder / "ro.txt", "x");
    fs::permissions(folder / "ro.txt", fs::perms::owner_read);
    // Lies outside the folder, so it shows whether deleting link.txt removed the link or reached
    // through to its target.
    WriteFile(dir / "target.txt", "keep");
    fs::create_symlink(dir / "target.txt", folder / "link.txt");

    EXPECT_TRUE(kvx::DeleteFilesInFolder(folder.string()));
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) left.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"inner.txt", "sub"}));
    EXPECT_EQ(ReadFile(dir / "target.txt"), "keep");

    EXPECT_FALSE(kvx::DeleteFileForce((folder / "sub").string(), true)) << "folders are not files";
    // A missing folder counts as success here, whereas DeleteFolderTree() returns false for one.
    EXPECT_TRUE(kvx::DeleteFilesInFolder((dir / "missing").string()));
}

TEST(FolderTree, CopyFolderTree_CopiesFilesAndFolders_WithoutFollowingLinks)
{
    test::ScratchDir dir;
    const fs::path source = dir / "source";
    const fs::path destination = dir / "destination";
    fs::create_directories(source / "LIBRARY" / "Symbols");
    fs::create_directories(destination);
    WriteFile(source / "DOMDocument.xml", "new");
    WriteFile(source / "LIBRARY" / "Symbols" / "clip.xml", "clip");
    // The same name with other content in both trees shows which side won.
    WriteFile(destination / "DOMDocument.xml", "old");
    fs::create_directories(dir / "outside");
    WriteFile(dir / "outside" / "secret.txt", "secret");
    fs::create_directory_symlink(dir / "outside", source / "link");
    fs::create_symlink(dir / "outside" / "secret.txt", source / "file-link.txt");

    // With true as the last argument an existing file is kept, but that is no failure: the other
    // files are still copied and the call returns true.
    EXPECT_TRUE(kvx::CopyFolderTree(destination.string(), source.string(), true));
    EXPECT_EQ(ReadFile(destination / "DOMDocument.xml"), "old") << "fail-if-exists keeps the file";
    EXPECT_EQ(ReadFile(destination / "LIBRARY" / "Symbols" / "clip.xml"), "clip");
    // symlink_status looks at the entry itself, so a link copied as a link would be noticed as
    // well as a copied target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(destination / "link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(destination / "file-link.txt")));

    // With false the existing file is replaced. The closing slashes on both paths must make no
    // difference.
    EXPECT_TRUE(kvx::CopyFolderTree(destination.string() + "/", source.string() + "/", false));
    EXPECT_EQ(ReadFile(destination / "DOMDocument.xml"), "new");

    // The destination must exist beforehand. Folders below it are created as needed, but the top
    // one is not.
    EXPECT_FALSE(kvx::CopyFolderTree((dir / "missing").string(), source.string(), false));
    EXPECT_FALSE(kvx::CopyFolderTree(destination.string(), (dir / "missing").string(), false));
    // A copy into the source's own subfolder could keep meeting the folders it has just made. The
    // next check shows that it is refused before anything is created.
    EXPECT_FALSE(kvx::CopyFolderTree((source / "LIBRARY").string(), source.string(), false)) << "into itself";
    EXPECT_FALSE(fs::exists(source / "LIBRARY" / "LIBRARY"));
}

} // namespace

} // namespace kvx
