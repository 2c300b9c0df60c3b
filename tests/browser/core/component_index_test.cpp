/*
 * Checks how component archives are found, read and cached. The tests build zip archives in a
 * scratch folder, scan them as if they belonged to installed tools, and then compare the cache
 * folder with what was expected. A second index on the same cache folder shows that the written
 * files are enough to restore the entries. Scan results arrive through a listener that may be
 * called from another thread, so a waiter holds the test until the end is reported. Catalog
 * parsing and the limit on unpacked data are tested on their own.
 */
#include "browser/core/component_index.h"
#include "browser/core/swc_catalog.h"
#include "browser/core/swc_archive.h"
#include "support/bmp_builder.h"
#include "support/fixtures.h"
#include "support/image_files.h"
#include "support/swf_fixture_builder.h"
#include "util/file_io.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// The first id wins, even though it stands on the def and not on the component. The class gets the
// "__Packages." prefix, and the ids of property, method and param are left out of the collected
// list.
TEST(SwcCatalog, FirstIdClassAndTooltip_IdsOfOtherElementsCollected)
{
    const kvx::SwcCatalog catalog = kvx::ParseSwcCatalog(
        R"(<swc><def id="a.B" /><component id="x" class="a.B" tooltip="T" icon="i.png">)"
        R"(<property id="p" /><method id="m" /><param id="q" /><script name=s uid=u1 mod=1>)");
    EXPECT_EQ(catalog.id, "a.B");
    EXPECT_EQ(catalog.className, "__Packages.a.B");
    EXPECT_EQ(catalog.tooltip, "T");
    // "uid=" ends in "id=": it counts, unquoted up to the blank.
    EXPECT_EQ(catalog.collectedIds, (std::vector<std::string>{"a.B", "x", "u1"}));

    // A quote that never closes gives no id at all, not the rest of the text.
    const kvx::SwcCatalog empty = kvx::ParseSwcCatalog(R"(<swc id="open)");
    EXPECT_TRUE(empty.id.empty());
    EXPECT_TRUE(empty.className.empty());
}

// A zip archive of the entries (name, bytes), deflated or stored as they are.
void WriteArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
                  bool stored = false)
{
    fs::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so the entries have to stay alive until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t added = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(added, 0);
        // A stored entry appears byte for byte in the archive, which lets a test find and change
        // it there.
        if (stored) ASSERT_EQ(zip_set_file_compression(archive, zip_uint64_t(added), ZIP_CM_STORE, 0), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Built from a range, so zero bytes inside a picture survive.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A small picture, as a palette icon is.
std::string IconPng() { return Text(test::ImageFixture("grey-1.png")); }

std::string Bmp(int32_t side)
{
    // BMP rows are padded to a multiple of 4 bytes: 18 pixels take 54 bytes and are padded to 56,
    // while 300 take exactly 900.
    const size_t stride = (size_t(side) * 3 + 3) / 4 * 4;
    return Text(test::BuildBmp({.width = side, .height = side, .pixels = std::vector<uint8_t>(stride * side, 0x80)}));
}

std::string Catalog(const std::string& id, const std::string& className, const std::string& tooltip)
{
    // The tag runs over two lines, so the tooltip has to be found after a line break.
    return "<swc>\r\n<component id=\"" + id + "\" class=\"" + className + "\"\r\n tooltip=\"" + tooltip + "\" />\r\n</swc>";
}

// Collects the results of one scan. The mutex guards the list and the flag against the scanning
// thread; ended is never reset, so each scan needs a new waiter.
struct ScanWaiter : ComponentScanListener {
    void OnComponentScanned(const std::string& path, int version) override
    {
        const std::lock_guard lock(mutex);
        // The bare file name, because the scratch folder differs from run to run.
        scanned.emplace_back(fs::path(path).filename().string(), version);
    }
    void OnScanEnded() override
    {
        const std::lock_guard lock(mutex);
        ended = true;
        done.notify_all();
    }
    void Wait()
    {
        std::unique_lock lock(mutex);
        // The predicate covers a scan that ends before Wait is called: the flag is already set and
        // no notification is needed.
        done.wait(lock, [this] { return ended; });
    }
    std::mutex mutex;
    std::condition_variable done;
    bool ended = false;
    std::vector<std::pair<std::string, int>> scanned;
};

struct ComponentIndexTest : ::testing::Test {
    // Ends in a slash, so file names can simply be appended.
    std::string Cache() const { return (scratch.path() / "cache").string() + "/"; }
    fs::path Tool(const std::string& name) const { return scratch.path() / name; }
    // Each pair is a tool version and its folder. The listener has to be set before the start so
    // that no result is missed, and removed before the waiter goes out of scope.
    void Scan(CComponentIndex& index, std::vector<std::pair<int, std::string>> tools)
    {
        ScanWaiter waiter;
        index.SetListener(&waiter);
        index.SetToolFolders(std::move(tools));
        index.StartScan();
        waiter.Wait();
        index.SetListener(nullptr);
        scanned = waiter.scanned;
    }
    test::ScratchDir scratch;
    std::vector<std::pair<std::string, int>> scanned;
};

TEST_F(ComponentIndexTest, Scan_FindsArchivesInSubFolders_WritesAVersionFileEach_LoadsThemBack)
{
    const fs::path flash8 = Tool("Flash 8");
    const fs::path cs4 = Tool("Flash CS4");
    WriteArchive(flash8 / "Components" / "UI" / "Button.swc",
                 {{"icons/Button.png", IconPng()}, {"catalog.xml", Catalog("mx.controls.Button", "mx.controls.Button", "Push me")}});
    // Another archive's icon of the same name must not replace the first.
    WriteArchive(flash8 / "Components" / "UI" / "Other.swc",
                 {{"Button.png", IconPng()}, {"catalog.xml", Catalog("Other", "Other", "")}});
    WriteArchive(flash8 / "Top.swc", {{"catalog.xml", Catalog("Top", "Top", "")}});  // not in a sub-folder
    // The capital extension is not matched: the archive is neither reported nor found by a later
    // lookup.
    WriteArchive(flash8 / "Components" / "Caps.SWC", {{"catalog.xml", Catalog("Caps", "Caps", "")}});
    // The icon's path climbs out of the folder. Only its last part is used, behind the archive's
    // name, giving "Evil_escape.png" inside the cache.
    WriteArchive(cs4 / "Components" / "Evil.swc", {{"../../escape.png", IconPng()}, {"x.xml", Catalog("E", "E", "")}});
    fs::create_directories(cs4 / "Components");
    std::ofstream(cs4 / "Components" / "Broken.swc") << "not a zip";

    CComponentIndex index(Cache());
    // The folder for version 9 doesn't exist. It gets no data file, and the current version ends
    // at 10.
    Scan(index, {{8, flash8.string()}, {10, cs4.string()}, {9, Tool("gone").string()}});
    std::sort(scanned.begin(), scanned.end());
    EXPECT_EQ(scanned, (std::vector<std::pair<std::string, int>>{{"Button.swc", 8}, {"Evil.swc", 10}, {"Other.swc", 8}}));

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(Cache())) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Button_Button.png", "Evil_escape.png", "Other_Button.png",
                                               "_Components_Fla10.data", "_Components_Fla8.data", "_Packages.data"}));
    EXPECT_FALSE(fs::exists(scratch.path() / "escape.png"));
    EXPECT_EQ(index.CurrentVersion(), 10);
    EXPECT_TRUE(index.HasPackageClass("mx.controls.Button"));

    // A later run loads the files: the entries, their icons, the package classes.
    CComponentIndex later(Cache());
    later.LoadCache();
    EXPECT_EQ(later.CurrentVersion(), 10);
    later.SelectVersion(8);
    // Selecting a version alone gives no entries; the successful lookup below does.
    EXPECT_FALSE(later.HasEntries());
    EXPECT_TRUE(later.LookupComponent("__Packages.mx.controls.Button"));
    EXPECT_FALSE(later.LookupComponent("__Packages.Caps"));
    EXPECT_TRUE(later.HasEntries());
    const CComponentList list = later.CurrentList();
    // Button and Other: the list holds what the scan found for version 8, not only the class that
    // was looked up.
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetTooltipByClass("__Packages.mx.controls.Button"), "Push me");
    EXPECT_EQ(list.GetIdByClass("__Packages.mx.controls.Button"), "mx.controls.Button");
    EXPECT_EQ(list.GetIconPathByClass("__Packages.mx.controls.Button"), Cache() + "Button_Button.png");
    EXPECT_TRUE(later.HasPackageClass("Other"));
    later.ClearUsedClasses();
    EXPECT_FALSE(later.HasEntries());
}

// An icon goes into the cache only when it is a small picture that reads
// whole; the first picture that fails ends the search for one.
TEST_F(ComponentIndexTest, OnlyWholeSmallPicturesBecomeIcons)
{
    const fs::path components = Tool("Flash 8") / "Components";
    WriteArchive(components / "Good.swc", {{"Good.png", IconPng()}, {"catalog.xml", Catalog("Good", "Good", "")}});
    // The first picture isn't one, so the good one behind it is never used and this archive gets
    // no icon.
    WriteArchive(components / "Text.swc", {{"a.png", "PNG1"}, {"b.png", IconPng()}});
    WriteArchive(components / "Large.swc", {{"big.bmp", Bmp(300)}});
    WriteArchive(components / "Small.swc", {{"small.bmp", Bmp(18)}}, true);
    // The same stored picture with a pixel changed after its checksum was taken.
    WriteArchive(components / "Damaged.swc", {{"small.bmp", Bmp(18)}}, true);
    std::vector<uint8_t> damaged = test::ReadBytes(components / "Damaged.swc");
    // The two bytes that open a BMP, used to find the stored picture inside the archive.
    const std::string head = Bmp(18).substr(0, 2);
    const auto picture = std::search(damaged.begin(), damaged.end(), head.begin(), head.end());
    ASSERT_NE(picture, damaged.end());
    // Offset 100 lies past the usual 54-byte header, so the picture still looks well formed and
    // only the checksum gives the change away.
    picture[100] ^= 0xFF;
    test::WriteFile(components / "Damaged.swc", damaged);

    CComponentIndex index(Cache());
    Scan(index, {{8, Tool("Flash 8").string()}});
    // An archive without a usable icon still counts as scanned.
    EXPECT_EQ(scanned.size(), 5u);
    std::vector<std::string> icons;
    for (const auto& entry : fs::directory_iterator(Cache()))
        if (!entry.path().filename().string().starts_with("_")) icons.push_back(entry.path().filename().string());
    std::sort(icons.begin(), icons.end());
    EXPECT_EQ(icons, (std::vector<std::string>{"Good_Good.png", "Small_small.bmp"}));
}

// Entries that name the same compressed data make a small archive inflate
// again and again: what is read from one archive is bounded in all.
TEST(SwcArchive, EntriesInflateWithinTheArchivesBound)
{
    test::ScratchDir dir;
    const std::string piece(600, 'x');
    WriteArchive(dir / "a.swc", {{"1.xml", piece}, {"2.xml", piece}, {"3.xml", std::string(300, 'y')}});
    SwcArchive archive;
    // The second argument bounds the whole archive, while the one given to ReadEntry bounds a
    // single entry.
    ASSERT_TRUE(archive.Open((dir / "a.swc").string(), 1000));
    EXPECT_EQ(archive.ReadEntry(0, 1000), std::vector<uint8_t>(piece.begin(), piece.end()));
    EXPECT_EQ(archive.ReadEntry(1, 1000), std::nullopt) << "600 bytes past the 400 left";
    EXPECT_EQ(archive.ReadEntry(2, 200), std::nullopt) << "larger than the entry may be";
    // The refused reads did not use up the rest: 300 bytes still fit into the 400. After that at
    // most 100 remain, and reading the first entry again is charged anew.
    EXPECT_TRUE(archive.ReadEntry(2, 1000).has_value());
    EXPECT_EQ(archive.ReadEntry(0, 1000), std::nullopt) << "nothing left";
}

TEST_F(ComponentIndexTest, LongPathsSurviveTheFiles_BackupLoadedWhenTheFilesAreGone)
{
    // Far past the old 254-character lines.
    fs::path deep = Tool("Flash 9") / "Components";
    // Six folder names of 50 characters and their separators add 306 characters to the path.
    for (int i = 0; i < 6; ++i) deep /= std::string(50, char('a' + i));
    WriteArchive(deep / "Long.swc", {{"catalog.xml", Catalog("Long", "Long", std::string(300, 't'))}});
    {
        // This index is gone before its files are moved, so what is loaded below comes from the
        // backup alone.
        CComponentIndex index(Cache());
        Scan(index, {{9, Tool("Flash 9").string()}});
    }
    // The files move to the backup copy.
    fs::create_directories(Cache() + "SYS_BK");
    for (const char* name : {"_Components_Fla9.data", "_Packages.data"})
        fs::rename(Cache() + name, Cache() + "SYS_BK/" + name);

    CComponentIndex later(Cache());
    later.LoadCache();
    EXPECT_EQ(later.IconFolder(), Cache() + "SYS_BK/");
    const CComponentList list = later.CurrentList();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.entries[0].swcPath, (deep / "Long.swc").string());
    EXPECT_EQ(list.entries[0].tooltip, std::string(300, 't'));
    EXPECT_TRUE(later.HasPackageClass("Long"));
}

TEST_F(ComponentIndexTest, NoToolConfigured_EndsAtOnce_TablesKept)
{
    CComponentIndex index(Cache());
    index.SelectVersion(8);
    ScanWaiter waiter;
    index.SetListener(&waiter);
    index.SetToolFolders({});
    index.StartScan();
    // Read without waiting: with no folders the end is reported before StartScan returns.
    EXPECT_TRUE(waiter.ended);
    EXPECT_FALSE(index.Scanning());
    EXPECT_EQ(index.CurrentVersion(), 8);
    index.SetListener(nullptr);
}

} // namespace

} // namespace kvx
