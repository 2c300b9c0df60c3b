/*
 * Exports the checked resources of small in-memory movies and compares the files on disk, the
 * report and what the host recorded with fixed expectations. The shared fixture opens a movie into
 * its tree, checks items by their path and runs the export below a base folder in a scratch
 * directory. A movie has to be opened before items are checked, because a path is resolved against
 * the tree as it stands. Overwrite questions are answered by a fixed policy that is installed for
 * the length of one run. A table drives the cases that differ only in input and file list; the
 * other tests cover folder failures, progress, unusual names, script text and refusal codes.
 */
#include "browser/core/authoring_writers.h"
#include "browser/core/checked_export.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "support/abc_asm.h"
#include "support/recording_views.h"
#include "swf/records/tag_code.h"
#include "util/file_io.h"
#include "util/overwrite_prompt.h"
#include "util/utf.h"
#include "tree_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace kvx {

namespace {

namespace fs = std::filesystem;

using test::Bytes;
using test::ByteVector;
using test::SwfFixtureBuilder;

// Classes D (top level), a.b.C and a.B.
ByteVector As3Movie()
{
    test::AbcAsm abc;
    // One method without a body serves as instance and class initializer of all three classes,
    // since the tests look only at the class names and packages.
    const uint32_t method = abc.AddMethod({});
    for (uint32_t name : {abc.QName("", "D"), abc.QName("a.b", "C"), abc.QName("a", "B")})
        abc.AddClass({.name = name, .instanceInit = method, .classInit = method});
    return SwfFixtureBuilder().Tag(TagCode::DoAbc, abc.Build()).ShowFrame().End().Fws();
}

// Writers that are all there: each writes a small file.
struct WritingWriters : kvx::AuthoringWriters {
    // Saying yes to every format lets the FLA branch reach WriteFla.
    bool IsAvailable(kvx::AuthoringFormat) const override { return true; }
    bool WriteFla(const std::string& swfPath, const std::string& flaPath, std::string&) override
    {
        // The source movie has to exist while the writer runs. Its path is kept so that a test can
        // look again after the export has returned.
        EXPECT_TRUE(fs::exists(swfPath));
        sources.push_back(swfPath);
        return WriteStringToFile(flaPath, "fla", false);
    }
    std::vector<std::string> sources;
};

// Every file below the folder, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const fs::path& folder)
{
    std::vector<std::string> files;
    // With the error code a missing folder gives an empty list instead of an exception. The cases
    // that expect no folder at all depend on this.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), folder).string());
    // Directory order is unspecified, so expected lists are written in sorted order and compared
    // with this.
    std::sort(files.begin(), files.end());
    return files;
}

struct CheckedExportTest : ::testing::Test {
    // The destructor body runs before the members are destroyed, so the parser goes while the tree
    // still exists, and the next test starts without it.
    ~CheckedExportTest() override { DeleteSwfParser(); }

    // A failed ASSERT leaves only this helper; the calling test goes on. The false asks for the
    // whole movie, where true would read the header alone.
    void Open(const ByteVector& movie) { ASSERT_TRUE(tree.OpenFile(test::WriteMovie(scratch, "movie.swf", movie), false)); }

    // "Sprite/sprite 5/frame 1": each part the start of an item's text.
    TreeItemId Item(const std::string& path)
    {
        TreeItemId item = tree.GetRootItem();
        for (size_t start = 0; start < path.size();) {
            // For "Sprite/sprite 5" the parts are [0, 6) and [7, 15), and start then becomes 16,
            // which ends the loop. Without the min, the last part would give npos, start would
            // wrap to 0 and the walk would never end.
            const size_t slash = std::min(path.find('/', start), path.size());
            item = test::FindChild(tree, item, path.substr(start, slash - start));
            if (item == kvx::kNoItem) ADD_FAILURE() << "no item " << path;
            start = slash + 1;
        }
        return item;
    }
    // Checking a category takes its items along, and checking a frame leaves the sprite above it
    // partly checked.
    void Check(const std::string& path) { tree.SetCheckState(Item(path), kvx::kChecked); }
    void SetFormat(TreeCategory category, int format) { tree.exportFormats[size_t(category)] = format; }

    // Runs one export with every question answered the same way. The base is read at the time of
    // the call, so a test may point it elsewhere first.
    CheckedExportReport Run(OverwriteChoice answer = OverwriteChoice::Overwrite, bool spriteFrames = false)
    {
        FixedOverwritePolicy prompt(answer);
        // Declared after the prompt and therefore destroyed before it, so the installed pointer
        // never outlives the policy.
        const kvx::ScopedOverwriteRun run(&prompt);
        kvx::CheckedResourceExport export_(tree, host, writers);
        export_.spriteFrames = spriteFrames;
        CheckedExportReport report = export_.ExportCheckedResources(base.string());
        // The prompt dies with this call, so its count is copied out for the test.
        timesAsked = prompt.TimesAsked();
        return report;
    }

    test::ScratchDir scratch;
    test::RecordingHost host;
    // The tree is built on the host, which therefore has to be declared above it; base depends on
    // scratch in the same way.
    kvx::CResourceTree tree{host};
    kvx::AuthoringWriters writers;
    // Only a path: the fixture doesn't create the folder, so a run has to make it when it has
    // something to write.
    fs::path base = scratch / "out" / "movie";
    int timesAsked = 0;
};

// One row of the table. The defaults let a row state only what differs, and an empty formats list
// keeps the tree's own export formats.
struct ExportCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    bool as3 = false;
    std::vector<std::string> checks = {};
    std::vector<std::pair<TreeCategory, int>> formats = {};
    bool spriteFrames = false;
    std::vector<std::string> existing = {};  // files there before, below the base
    OverwriteChoice answer = OverwriteChoice::Overwrite;
    // Has to be in sorted order, because it is compared with FilesBelow as it stands.
    std::vector<std::string> files = {};  // every file below the base afterwards
};

// Names come in two forms. Sprite 5 itself is written as "sprite 5.swf", while its frames go to
// the folder "sprite5" as "sprite5_frame1.swf", without the blank. Checking one frame also writes
// the sprite, because a partly checked sprite counts as checked. Cancel leaves image 4 unwritten
// as well as the sound, whereas Skip passes over image 3 alone.
const ExportCase kExportCases[] = {
    {.name = "NothingChecked_MakesNoFolder"},
    {.name = "FirstCategoryFolder_MadeWithTheMissingBase",
     .checks = {"Shape/shape 1"},
     .formats = {{TreeCategory::Shape, 2}},
     .files = {"Shape/shape 1.swf"}},
    {.name = "PartlyCheckedSprite_ItsCheckedFramesGoToTheSpritesFolder",
     .checks = {"Sprite/sprite 5/frame 1"},
     .formats = {{TreeCategory::Sprite, 1}},
     .spriteFrames = true,
     .files = {"Sprite/sprite 5.swf", "Sprite/sprite5/sprite5_frame1.swf"}},
    {.name = "SpriteFramesOff_WritesTheSpriteAlone",
     .checks = {"Sprite/sprite 5/frame 1"},
     .formats = {{TreeCategory::Sprite, 1}},
     .files = {"Sprite/sprite 5.swf"}},
    {.name = "CancelAtTheFirstImagePrompt_EndsTheRunBeforeSound",
     .checks = {"Image", "Sound"},
     .existing = {"Image/image 3.png"},
     .answer = OverwriteChoice::Cancel,
     .files = {"Image/image 3.png"}},
    {.name = "SkipAtTheFirstImagePrompt_GoesOn",
     .checks = {"Image", "Sound"},
     .existing = {"Image/image 3.png"},
     .answer = OverwriteChoice::Skip,
     .files = {"Image/image 3.png", "Image/image 4.png", "Sound/sound 6.wav"}},
    {.name = "ActionAs_EntriesAndTheirFramesInFolders",
     .checks = {"Action"},
     .files = {"Action/MainMovie.as", "Action/MainMovie/MainMovie_frame1.as"}},
    {.name = "ActionBin_TopLevelEntriesOnlyAndNoFolders",
     .checks = {"Action"},
     .formats = {{TreeCategory::Action, 1}},
     .files = {"Action/MainMovie_frame1_action1.bin"}},
    {.name = "As3ActionAs_ClassesInTheirPackageFolders",
     .as3 = true,
     .checks = {"Action"},
     .files = {"Action/D.as", "Action/a/B.as", "Action/a/b/C.as"}},
    {.name = "FramesAndTexts_NamedByTheCutItemText",
     .checks = {"Frame/frame 3", "Text"},
     .files = {"Frame/frame3.swf", "Text/text7.txt"}},
};

class CheckedExportCases : public CheckedExportTest, public ::testing::WithParamInterface<ExportCase> {};

// The comparison is exact in both directions: a file too many fails the case just as a missing one
// does.
TEST_P(CheckedExportCases, WritesExactlyTheseFiles)
{
    const ExportCase& c = GetParam();
    Open(c.as3 ? As3Movie() : test::ResourceMovie());
    for (const std::string& path : c.checks) Check(path);
    for (const auto& [category, format] : c.formats) SetFormat(category, format);
    for (const std::string& file : c.existing) {
        fs::create_directories((base / file).parent_path());
        // One byte is enough to recognise the file later, as an exported picture would be longer.
        test::WriteFile(base / file, {1});
    }
    const CheckedExportReport report = Run(c.answer, c.spriteFrames);
    EXPECT_EQ(FilesBelow(base), c.files);
    // A run that writes nothing must not leave an empty base folder behind.
    EXPECT_EQ(fs::exists(base), !c.files.empty());
    EXPECT_TRUE(report.folderFailures.empty());
    EXPECT_EQ(report.cancelled, c.answer == OverwriteChoice::Cancel);
    // After Skip or Cancel the files that were there still have their single byte, so they were
    // not truncated either.
    if (c.answer != OverwriteChoice::Overwrite) {
        for (const std::string& file : c.existing) EXPECT_EQ(fs::file_size(base / file), 1u) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, CheckedExportCases, ::testing::ValuesIn(kExportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckedExportTest, FileWhereTheCategoryFolderGoes_StopsWithMessage50002_WritesNothing_RestoresFlaSettings)
{
    Open(test::ResourceMovie());
    Check("Shape");
    Check("Image");
    fs::create_directories(base);
    // A plain file takes the name the Shape folder needs, so the folder can't be made and the
    // error is ENOTDIR.
    test::WriteFile(base / "Shape", {1});
    // Recognisable values, so that the check at the end can tell restored settings from changed
    // ones.
    writers.SetFlaRunSettings({3, 1});

    const CheckedExportReport report = Run();
    // Image was checked too and its folder could have been made, yet nothing of it appears: the
    // first folder failure ends the whole run.
    EXPECT_EQ(FilesBelow(base), std::vector<std::string>{"Shape"});
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].first, 50002u);
    EXPECT_NE(host.errors[0].second.find(u"Shape"), std::u16string::npos);
    ASSERT_EQ(report.folderFailures.size(), 1u);
    EXPECT_EQ(report.folderFailures[0].error, ENOTDIR);
    EXPECT_TRUE(report.stopped);
    EXPECT_FALSE(report.Complete());
    EXPECT_EQ(writers.GetFlaRunSettings(), (kvx::FlaRunSettings{3, 1}));
}

TEST_F(CheckedExportTest, FrameItem_IsFrameNSwf_AndItsTextAsFla_TheFlaAskedOnce)
{
    Open(test::ResourceMovie());
    Check("Frame/frame 3");
    // Format 0 writes "frame3.swf" and format 1 writes "frame 3.fla", so both files can lie side
    // by side in one folder.
    SetFormat(TreeCategory::Frame, 0);
    Run();
    SetFormat(TreeCategory::Frame, 1);
    WritingWriters fla;
    // The target exists already, which makes the second run ask; the count below shows that it
    // asks once and not again around the writer.
    test::WriteFile(base / "Frame" / "frame 3.fla", {1});
    FixedOverwritePolicy prompt(OverwriteChoice::Overwrite);
    CheckedExportReport report;
    {
        // Written out instead of calling Run, because this export needs the FLA writers in place
        // of the fixture's own.
        const kvx::ScopedOverwriteRun run(&prompt);
        report = kvx::CheckedResourceExport(tree, host, fla).ExportCheckedResources(base.string());
    }
    EXPECT_EQ(FilesBelow(base), (std::vector<std::string>{"Frame/frame 3.fla", "Frame/frame3.swf"}));
    EXPECT_EQ(prompt.TimesAsked(), 1);
    ASSERT_EQ(fla.sources.size(), 1u);
    EXPECT_FALSE(fs::exists(fla.sources[0]));  // the temporary movie is gone
    EXPECT_TRUE(report.Complete());
}

TEST_F(CheckedExportTest, ProgressPositionAfterTheKthResource_IsKMinusOne)
{
    Open(test::ResourceMovie());
    for (const char* path : {"Shape", "Image", "Sound", "Text"}) Check(path);
    // Two shapes, two images, one sound and one text.
    EXPECT_EQ(tree.CountCheckedResources(), 6);
    const CheckedExportReport report = Run();
    std::vector<std::pair<int, int>> expected;
    // Gives (1, 0) up to (1, 5): the position reported for a resource is the number finished
    // before it. The tree's own counter ends at 6, one past the last report. The two shapes that
    // can't be written still take their steps.
    for (int k = 1; k <= 6; ++k) expected.emplace_back(1, k - 1);
    EXPECT_EQ(host.exportProgress, expected);
    EXPECT_EQ(tree.exportProgress, 6);
    // Shapes default to SVG, which this version cannot write yet.
    EXPECT_EQ(report.Count(ExportOutcome::NotAvailable), 2u);
    EXPECT_EQ(report.Count(ExportOutcome::Written), 4u);
}

TEST_F(CheckedExportTest, NamesFromTheMovie_AndTranslatedFolderNames_StayInsideTheBase)
{
    struct SlashHost : test::RecordingHost {
        // Every string the host is asked for comes back as this one, so the category folders get a
        // name with a parent step and a slash in it.
        std::u16string LoadString(unsigned) override { return u"../Sha/pe"; }
    } slashHost;
    kvx::CResourceTree hostileTree{slashHost};
    ASSERT_TRUE(hostileTree.OpenFile(test::WriteMovie(scratch, "movie.swf", test::ResourceMovie()), false));
    // Found by category and position, since the translated text is no longer "Sprite".
    const TreeItemId sprites = hostileTree.GetCategoryItem(TreeCategory::Sprite);
    const TreeItemId sprite = hostileTree.GetChildren(sprites).front();
    // The sprite's file uses the whole text and its frame folder the part before the bracket. Each
    // slash becomes an underscore, which turns "../../x" into the single name ".._.._x".
    hostileTree.SetItemText(sprite, u"../../x (../../y)");
    hostileTree.SetCheckState(hostileTree.GetChildren(sprite).front(), kvx::kChecked);
    hostileTree.exportFormats[size_t(TreeCategory::Sprite)] = 2;  // FLA: named by the item's whole text
    WritingWriters fla;
    kvx::CheckedResourceExport export_(hostileTree, slashHost, fla);
    export_.spriteFrames = true;
    const CheckedExportReport report = export_.ExportCheckedResources(base.string());
    ASSERT_EQ(report.Count(ExportOutcome::Written), 2u);
    // Looks from one level above the base, so a file that had climbed out by one folder would show
    // up here.
    for (const std::string& file : FilesBelow(scratch.path() / "out")) EXPECT_EQ(file.rfind("movie/", 0), 0u) << file;
    EXPECT_EQ(FilesBelow(base), (std::vector<std::string>{".._Sha_pe/.._.._x (.._.._y).fla",
                                                          ".._Sha_pe/.._.._x/frame 1.fla"}));
}

TEST_F(CheckedExportTest, UnwritableBase_IsReportedAsAFolderFailure)
{
    Open(test::ResourceMovie());
    Check("Image");
    // Linux doesn't allow folders to be created under /proc, not even for root, so this fails
    // whatever user runs the tests.
    base = "/proc/korvex-export/movie";
    const CheckedExportReport report = Run();
    ASSERT_EQ(report.folderFailures.size(), 1u);
    EXPECT_NE(report.folderFailures[0].error, 0);
    EXPECT_TRUE(report.items.empty());
    EXPECT_EQ(host.errors.size(), 1u);
}

TEST_F(CheckedExportTest, OverlongBaseFolderName_IsTheSystemsOwnError)
{
    Open(test::ResourceMovie());
    Check("Image");
    // 300 characters are more than the 255 bytes that common file systems allow for one name.
    base = scratch / std::string(300, 'a') / "movie";
    const CheckedExportReport report = Run();
    ASSERT_EQ(report.folderFailures.size(), 1u);
    EXPECT_EQ(report.folderFailures[0].error, ENAMETOOLONG);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].second.find(u"File name too long"), std::u16string::npos);
}

TEST_F(CheckedExportTest, ExistingTextFile_IsAskedAbout_AndKeptOnSkip)
{
    Open(test::ResourceMovie());
    Check("Text");
    fs::create_directories(base / "Text");
    test::WriteFile(base / "Text" / "text7.txt", {'o', 'l', 'd'});
    const CheckedExportReport report = Run(OverwriteChoice::Skip);
    EXPECT_EQ(timesAsked, 1);
    EXPECT_EQ(fs::file_size(base / "Text" / "text7.txt"), 3u);
    ASSERT_EQ(report.items.size(), 1u);
    EXPECT_EQ(report.items[0].outcome, ExportOutcome::Skipped);

    // The same file again, this time replaced. The text is read as bytes because a UTF-8 byte
    // order mark has to precede it.
    Run(OverwriteChoice::Overwrite);
    std::ifstream in(base / "Text" / "text7.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\xEF\xBB\xBFhello");
}

TEST_F(CheckedExportTest, CheckedCounts_AddSpriteFramesAndThreeLevelsOfActions)
{
    Open(test::ResourceMovie());
    Check("Sprite/sprite 5/frame 2");
    EXPECT_EQ(tree.CountCheckedInCategory(TreeCategory::Sprite), 2);  // the partly checked sprite and its frame
    Check("Action");
    EXPECT_EQ(tree.CountCheckedInCategory(TreeCategory::Action), 2);  // MainMovie and its frame
    // The sprite check is still in place, so the total is 2 + 2.
    EXPECT_EQ(tree.CountCheckedResources(), 4);
    EXPECT_EQ(tree.CountCheckedInCategory(TreeCategory::Video), 0);  // absent
}

} // namespace

namespace {

std::string FileText(const fs::path& file)
{
    // Binary mode keeps the byte order mark and CR LF as they are on disk. A missing file reads as
    // an empty string, so the caller's comparison fails instead of crashing.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(CheckedExportTest, ScriptFiles_AsTextAfterTheByteOrderMark_HtmlAsAPage)
{
    Open(test::ResourceMovie());
    Check("Action");
    Run();
    const std::string as = FileText(base / "Action" / "MainMovie" / "MainMovie_frame1.as");
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the file.
    EXPECT_EQ(as.rfind("\xEF\xBB\xBF// Action script...\r\n", 0), 0u);
    EXPECT_NE(as.find("trace (\"main\");"), std::string::npos) << as;

    SetFormat(TreeCategory::Action, 2);
    Run();
    const std::string html = FileText(base / "Action" / "MainMovie" / "MainMovie_frame1.html");
    EXPECT_EQ(html.rfind("\xEF\xBB\xBF<html>", 0), 0u);
    EXPECT_NE(html.find("<span class=\"blue\">trace</span>"), std::string::npos) << html;
}

// ActionScript 1/2 is written as the code view shows it.
TEST_F(CheckedExportTest, ScriptFiles_FollowTheCodeViewsMode)
{
    test::RecordingViews views;
    tree.SetSelectionViews(&views);
    Open(test::ResourceMovie());
    Check("Action");
    // Both modes have to give instruction text instead of source. Run overwrites by default, so
    // the second pass reads a fresh file and not the one left by the first.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        views.codeMode = mode;
        Run();
        const std::string as = FileText(base / "Action" / "MainMovie" / "MainMovie_frame1.as");
        EXPECT_NE(as.find("_push \"main\""), std::string::npos) << as;
        EXPECT_EQ(as.find("trace (\"main\");"), std::string::npos);
    }
    // The tree belongs to the fixture and outlives the local views, so it has to let go of them
    // here.
    tree.SetSelectionViews(nullptr);
}

} // namespace

namespace {

// Takes one tree through four states; 0 means that the export may start. The header-only movie
// comes before the full one, so its code can't be due to missing checks alone.
TEST_F(CheckedExportTest, Refusal_NoMovie62105_HeaderOnly62114_NothingChecked62106)
{
    EXPECT_EQ(kvx::ResourceExportRefusal(tree), 62105u);
    ASSERT_TRUE(tree.OpenFile(test::WriteMovie(scratch, "movie.swf", test::ResourceMovie()), true));
    EXPECT_EQ(kvx::ResourceExportRefusal(tree), 62114u);
    Open(test::ResourceMovie());
    EXPECT_EQ(kvx::ResourceExportRefusal(tree), 62106u);
    Check("Image/image 3");
    EXPECT_EQ(kvx::ResourceExportRefusal(tree), 0u);
}

} // namespace

} // namespace kvx
