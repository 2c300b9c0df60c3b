/*
 * Checks the profile store as a file shared by several stores and processes. Values are set in
 * memory and reach the disk with Save, which merges pending changes into what the file holds by
 * then and keeps the old file if writing fails. Spawn and Succeeded run work in child processes to
 * prove that values cross process borders and that saves at the same time do not undo each other.
 */
#include "appcore/profile_store.h"

#include "support/fixtures.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

// Zero bytes inside and at the end would be lost if the data were handled as C text anywhere on
// the way.
const std::vector<uint8_t> kRecentFiles = {0x61, 0x00, 0x62, 0x00, 0x0A, 0x00, 0x63, 0x00, 0x0A, 0x00, 0x00, 0x00};

// Runs `work` in a child process; true when it exited with 0.
template <typename Work>
pid_t Spawn(Work work)
{
    const pid_t pid = fork();
    // _exit ends the child without running exit handlers or flushing buffers copied from the
    // parent. Failed expectations in the child do not reach the parent's results, so the work
    // reports through its return value. Pass the returned pid to Succeeded once to collect the
    // child.
    if (pid == 0) _exit(work() ? 0 : 1);
    return pid;
}

bool Succeeded(pid_t pid)
{
    int status = 0;
    // A failed fork gives -1 and counts as failure without waiting. A child killed by a signal
    // fails too, since WIFEXITED is false for it.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

mode_t ModeOf(const fs::path& path)
{
    struct stat st {};
    // A failed stat gives 0, which matches none of the modes the tests expect.
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(ProfileStore, ValuesWrittenByOneProcess_ReadBackInAnother)
{
    test::ScratchDir dir;
    const std::string path = (dir / "Bramwick/Vantrel Korvex 7.1.ini").string();
    const pid_t writer = Spawn([&] {
        ProfileStore store(path);
        store.SetInt("AppRun", "NoFirst-Run", 1);
        store.SetString("Options\\General", "Open Custom folder Path", "/home/jürgen/My Movies");
        store.SetBinary("", "RecentFiles.hldData", kRecentFiles);
        store.SetBinary("", "MultiExportDirRcd.hldData", {0x41, 0x00});
        // The same name serves as a value at the top level and as a section; the two must not
        // clash.
        store.SetInt("MultiExportDirRcd.hldData", "Count", 1);
        return store.Save();
    });
    ASSERT_TRUE(Succeeded(writer));

    const ProfileStore store(path);
    EXPECT_EQ(store.GetInt("AppRun", "NoFirst-Run", 0), 1);
    EXPECT_EQ(store.GetString("Options\\General", "Open Custom folder Path"), "/home/jürgen/My Movies");
    EXPECT_EQ(store.GetBinary("", "RecentFiles.hldData"), kRecentFiles);
    EXPECT_EQ(store.GetBinary("", "MultiExportDirRcd.hldData"), (std::vector<uint8_t>{0x41, 0x00}));
    EXPECT_EQ(store.GetInt("MultiExportDirRcd.hldData", "Count", 0), 1);
    EXPECT_EQ(ModeOf(path), 0600u);
    // The folder did not exist before, so Save made it, open to its owner only.
    EXPECT_EQ(ModeOf(dir / "Bramwick"), 0700u);
}

TEST(ProfileStore, MissingValuesAndOtherTypes_GiveTheDefault)
{
    ProfileStore store;
    store.SetString("Options", "Count", "12");
    store.SetInt("Options", "Name", 5);
    // Types are not converted: the text "12" is not read as a number, so the default comes back.
    EXPECT_EQ(store.GetInt("Options", "Count", -7), -7);
    EXPECT_EQ(store.GetString("Options", "Name", "none"), "none");
    EXPECT_FALSE(store.GetBinary("Options", "Name"));
    EXPECT_EQ(store.GetInt("Nowhere", "Count", 3), 3);
    EXPECT_EQ(store.GetString("Nowhere", "Text", "dflt"), "dflt");
}

TEST(ProfileStore, NamesIgnoreTheCaseOfLettersAndEmptyPathParts)
{
    ProfileStore store;
    store.SetInt("Options\\General", "Open Custom Folder", 0);
    EXPECT_EQ(store.GetInt("options\\GENERAL", "open custom folder", 1), 0);
    EXPECT_EQ(store.GetInt("\\Options\\\\General\\", "Open Custom Folder", 1), 0);
    // Writing with other letter case must replace the value, not add a second one beside it.
    store.SetInt("OPTIONS\\general", "OPEN CUSTOM FOLDER", 2);
    EXPECT_EQ(store.GetInt("Options\\General", "Open Custom Folder", 1), 2);
}

TEST(ProfileStore, SectionNamesWithControlCharacters_AreRefused)
{
    ProfileStore store;
    // Section names stand unquoted in their header line, where a line feed would split the header.
    // The refused call must not leave an empty section either.
    EXPECT_FALSE(store.SetInt("Windows\\Ma\nin", "Left", 1));
    EXPECT_FALSE(store.HasSection("Windows\\Ma\nin"));
    EXPECT_TRUE(store.SetInt("Windows\\Main", "Le\nft", 1));  // value names are quoted in the file
}

TEST(ProfileStore, DeleteSection_TakesItsSubsectionsButNoSimilarNames)
{
    test::ScratchDir dir;
    const std::string path = (dir / "p.ini").string();
    ProfileStore store(path);
    store.SetInt("Export FLA", "Version", 8);
    store.SetString("Export FLA\\History", "#0", "/a");
    store.SetString("Export FLA\\History\\Deep", "#0", "/b");
    store.SetString("Export FLEX\\History", "#0", "/c");
    store.SetString("Export FLA2", "#0", "/d");
    // In byte order a space and the digit 2 come before the backslash, so these two names sort
    // between Export FLA and its subsections. A delete that stopped at the first foreign name in a
    // sorted list would miss the subsections.
    store.SetString("Export FLA x", "#0", "/e");
    ASSERT_TRUE(store.Save());

    EXPECT_TRUE(store.DeleteSection("export fla"));
    EXPECT_FALSE(store.DeleteSection("Export FLA"));
    // An empty name is refused and does not mean the whole profile.
    EXPECT_FALSE(store.DeleteSection(""));
    ASSERT_TRUE(store.Save());

    const ProfileStore reread(path);
    for (const char* gone : {"Export FLA", "Export FLA\\History", "Export FLA\\History\\Deep"})
        EXPECT_FALSE(reread.HasSection(gone)) << gone;
    for (const char* kept : {"Export FLEX\\History", "Export FLA2", "Export FLA x"})
        EXPECT_TRUE(reread.HasSection(kept)) << kept;
}

TEST(ProfileStore, TwoStoresOnOneFile_KeepEachOthersChanges)
{
    test::ScratchDir dir;
    const std::string path = (dir / "p.ini").string();
    {
        ProfileStore seed(path);
        seed.SetInt("Main", "Old", 1);
        seed.SetInt("Main", "Doomed", 1);
        ASSERT_TRUE(seed.Save());
    }
    ProfileStore first(path);
    // Both stores read the file before either changes it, so each starts with an outdated view of
    // the other's work.
    ProfileStore second(path);
    first.SetInt("Main", "First", 10);
    second.SetInt("Main", "Second", 20);
    second.DeleteValue("Main", "Doomed");
    ASSERT_TRUE(first.Save());
    // Writing out the second store's whole memory would lose First, and the first store's save
    // still contained Doomed. Save therefore has to apply only its own sets and deletes to the
    // current file.
    ASSERT_TRUE(second.Save());
    EXPECT_EQ(second.GetInt("Main", "First", 0), 10) << "a save takes in what the other store saved";

    const ProfileStore reread(path);
    EXPECT_EQ(reread.GetInt("Main", "Old", 0), 1);
    EXPECT_EQ(reread.GetInt("Main", "First", 0), 10);
    EXPECT_EQ(reread.GetInt("Main", "Second", 0), 20);
    EXPECT_FALSE(reread.HasValue("Main", "Doomed"));
}

TEST(ProfileStore, ProcessesSavingAtOnce_LoseNothing)
{
    test::ScratchDir dir;
    const std::string path = (dir / "p.ini").string();
    constexpr int kProcesses = 8;
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        // Capturing i by reference works because the fork gives the child its own copy of the loop
        // counter.
        children.push_back(Spawn([&] {
            for (int round = 0; round < 5; ++round) {
                ProfileStore store(path);
                store.SetInt("Workers", "n" + std::to_string(i), round);
                if (!store.Save()) return false;
            }
            return true;
        }));
    }
    // Waiting starts after all children are running, so their saves can overlap. Each worker's
    // last round writes 4; a lost value would read as -1 and an overwritten one as a lower round.
    for (pid_t child : children) EXPECT_TRUE(Succeeded(child));
    const ProfileStore reread(path);
    for (int i = 0; i < kProcesses; ++i) EXPECT_EQ(reread.GetInt("Workers", "n" + std::to_string(i), -1), 4) << i;
}

TEST(ProfileStore, SaveThatFailsHalfWay_LeavesThePreviousFile)
{
    test::ScratchDir dir;
    const std::string path = (dir / "p.ini").string();
    ProfileStore store(path);
    store.SetString("Main", "Kept", "old");
    ASSERT_TRUE(store.Save());
    const std::string before = test::ReadText(path);

    store.SetString("Main", "Kept", "new");
    // As hex digits this takes 131072 characters, far beyond the 4096-byte limit set below.
    store.SetBinary("Main", "Big", std::vector<uint8_t>(64 * 1024, 0xAB));
    // A file size limit makes the write stop part of the way through.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard
    // limit again.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = store.Save();
    // The limit is lifted before the expectations, so it cannot disturb the test's own output or
    // the second save.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(test::ReadText(path), before);
    // Only the profile and its lock file may remain; a half-written temporary file would be found
    // here.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == "p.ini" || entry.path().filename() == "p.ini.lock") << entry.path();

    ASSERT_TRUE(store.Save()) << "the changes stay pending for the next save";
    EXPECT_EQ(ProfileStore(path).GetString("Main", "Kept"), "new");
}

TEST(ProfileStore, FileThatCannotBeRead_IsNeverOverwritten)
{
    test::ScratchDir dir;
    // A folder in place of the file makes reading fail in a way that differs from a missing file,
    // which would simply start an empty profile.
    fs::create_directory(dir / "p.ini");
    ProfileStore store((dir / "p.ini").string());
    store.SetInt("Main", "X", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(fs::is_directory(dir / "p.ini"));
    // /proc/version is a file, so no folder can be made below it and the save has nowhere to
    // write.
    ProfileStore unwritable("/proc/version/p.ini");
    unwritable.SetInt("Main", "X", 1);
    EXPECT_FALSE(unwritable.Save());
}

TEST(ProfileStore, ExistingFileWithWiderMode_BecomesPrivate)
{
    test::ScratchDir dir;
    const std::string path = (dir / "p.ini").string();
    {
        ProfileStore seed(path);
        seed.SetInt("Main", "X", 0);
        ASSERT_TRUE(seed.Save());
    }
    // Mode 0644 lets others read the settings. Save must set 0600 instead of carrying the old mode
    // over.
    chmod(path.c_str(), 0644);
    ProfileStore store(path);
    store.SetInt("Main", "X", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ModeOf(path), 0600u);
}

} // namespace

} // namespace kvx
