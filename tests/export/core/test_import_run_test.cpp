/*
 * Builds a scratch folder of small movies, good and bad, runs the test import over it and checks
 * the returned counts, the log text and the exported files. The fixture prepares the movies and
 * points the settings' folders into the scratch directory, so a test needs only to change the
 * switches it cares about. A run takes a resource tree, the settings, a list of paths from the
 * folder listing and a set of hooks. The log is read back from disk after the run and searched as
 * plain text. The last test leaves the movies aside and checks how the settings are stored and
 * which defaults an empty profile gives.
 */
#include "export/core/test_import_run.h"

#include "../../browser/core/tree_fixtures.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// The parent folders are created first because an ofstream does not create them: without this,
// writing into "sub" would leave no file and report nothing.
void WriteMovie(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The ActionScript 3 class of the kit renamed "../x": its file must stay in the script folder.
std::vector<uint8_t> HostileClassMovie()
{
    std::vector<uint8_t> movie = test::kit::As3Class();
    const std::string from = "Main", to = "../x";
    // Both names have four bytes, so replacing in place moves nothing and the lengths stored in
    // the movie still fit. std::copy returns the position behind the new text, and the search goes
    // on from there.
    for (auto at = movie.begin(); (at = std::search(at, movie.end(), from.begin(), from.end())) != movie.end();)
        at = std::copy(to.begin(), to.end(), at);
    return movie;
}

std::string LogText(const std::string& path)
{
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    std::string text;  // the log's UTF-16LE, ASCII here
    // Takes two bytes at a time, low byte first: 41 00 gives "A", while a pair with a high byte
    // other than zero gives "?". A single byte left at the end is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += bytes[i + 1] ? '?' : char(bytes[i]);
    return text;
}

// The search restarts one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

class TestImportRunTest : public ::testing::Test {
protected:
    TestImportRunTest()
    {
        movies = scratch / "movies";
        WriteMovie(movies / "rectangle.swf", test::kit::OneRectangle());
        WriteMovie(movies / "hostile.swf", HostileClassMovie());
        // Eight bytes in all: signature, version 9 and a stored length of 1, which is less than
        // the header itself. The import has to fail on it while the other movies go on.
        WriteMovie(movies / "broken.swf", {'F', 'W', 'S', 9, 1, 0, 0, 0});
        // The extension is in capitals so that the listing has to match it without regard to case.
        WriteMovie(movies / "sub" / "Class2.SWF", test::kit::As2Class());
        fs::copy_file(test::FixturesDir() / "swf" / "swfobject__expressInstall.swf", movies / "sub" / "express.swf");
        // Lies beside the movies so that the listing has something to leave out.
        std::ofstream(movies / "notes.txt") << "not a movie";
        settings.swfFolder = movies.string();
        settings.flaFolder = (scratch / "out" / "fla").string();
        settings.scriptFolder = (scratch / "out" / "scripts").string();
        settings.logFolder = (scratch / "out").string();
    }

    test::ScratchDir scratch;
    fs::path movies;
    kvx::TestImportSettings settings;
    test::RecordingHost host;
};

TEST_F(TestImportRunTest, ListsSwfFiles_WithSubFoldersOnlyWhenAsked)
{
    // Cuts the scratch path off each result, so the expected names do not depend on where the
    // scratch directory lies.
    const auto names = [this](bool sub) {
        std::vector<std::string> relative;
        for (const std::string& path : kvx::ListTestMovies(movies.string(), sub))
            relative.push_back(fs::path(path).lexically_relative(movies).string());
        return relative;
    };
    // Comparing whole vectors checks the order as well: the files of the top folder by name, then
    // those of the sub-folder.
    EXPECT_EQ(names(true), (std::vector<std::string>{"broken.swf", "hostile.swf", "rectangle.swf", "sub/Class2.SWF",
                                                "sub/express.swf"}));
    EXPECT_EQ(names(false), (std::vector<std::string>{"broken.swf", "hostile.swf", "rectangle.swf"}));
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(kvx::ListTestMovies((scratch / "none").string(), true).empty());
}

TEST_F(TestImportRunTest, RunOpensExportsAndLogsEveryFile_AndNamesStayInTheirFolders)
{
    kvx::CResourceTree tree(host);
    const std::vector<std::string> files = kvx::ListTestMovies(movies.string(), true);
    std::vector<int> numbers;
    kvx::TestImportHooks hooks;
    hooks.onFile = [&numbers](int number, int count) {
        numbers.push_back(number);
        EXPECT_EQ(count, 5);
    };
    // Twice: the log holds the last run only.
    kvx::RunTestImport(tree, settings, files, hooks);
    // Both runs use the same tree, so this one also shows that a run can start on what an earlier
    // one left there. The hook's numbers add up over both runs, the returned counts do not.
    const kvx::TestImportCounts counts = kvx::RunTestImport(tree, settings, files, hooks);
    EXPECT_EQ(counts.tested, 5);
    // Counted by file, not by step: broken.swf fails in two steps, which gives two [Failed] lines
    // in the log but adds one here.
    EXPECT_EQ(counts.failed, 1);
    EXPECT_FALSE(counts.stopped);
    EXPECT_TRUE(counts.logWritten);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));

    const std::string log = LogText(kvx::TestImportLogPath(settings));
    // Five lines for five movies; a log that was appended to would hold ten after the second run.
    EXPECT_EQ(Count(log, ": Import "), 5u) << log;
    EXPECT_EQ(Count(log, ".swf. [Failed]\r\n"), 2u) << log;  // its import and its FLA
    EXPECT_NE(log.find(": Import " + (movies / "broken.swf").string() + ". [Failed]\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": Export Fla " + (movies / "rectangle.swf").string() + ". [Done]\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Export All ActionScripts [Done]\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("    Export ActionScript of: "), std::string::npos) << log;

    EXPECT_TRUE(fs::exists(scratch / "out" / "fla" / "~rectangle.fla"));
    // The FLA keeps the movie's sub-folder and stem and gets a "~" in front: sub/Class2.SWF
    // becomes sub/~Class2.fla.
    EXPECT_TRUE(fs::exists(scratch / "out" / "fla" / "sub" / "~Class2.fla"));
    EXPECT_TRUE(fs::exists(scratch / "out" / "fla" / "sub" / "~express.fla"));
    EXPECT_FALSE(fs::exists(scratch / "out" / "fla" / "~broken.fla"));
    const fs::path scripts = scratch / "out" / "scripts";
    EXPECT_TRUE(fs::exists(scripts / "sub" / "Class2")) << "the sub-folder of the movie is kept";
    // The class name "../x" turns into the file name ".._x": the slash is replaced, so the name
    // can no longer climb out of com/example.
    EXPECT_TRUE(fs::exists(scripts / "hostile" / "com" / "example" / ".._x.as"));
    // Taken as a path, "../x" would put x.as one folder above com/example. Walking the whole
    // scratch directory finds it wherever it may have landed.
    for (const auto& entry : fs::recursive_directory_iterator(scratch.path()))
        EXPECT_NE(entry.path().filename(), "x.as") << entry.path();
}

TEST_F(TestImportRunTest, ResourcePreview_SelectsEveryCategoryAndItsItems)
{
    kvx::CResourceTree tree(host);
    settings.exportFla = false;
    settings.exportScripts = false;
    settings.testResourcePreview = true;
    // The empty hooks show that a run needs neither callback.
    const kvx::TestImportCounts counts = kvx::RunTestImport(tree, settings, {(movies / "rectangle.swf").string()}, {});
    EXPECT_EQ(counts.failed, 0);
    const std::string log = LogText(kvx::TestImportLogPath(settings));
    EXPECT_NE(log.find(": Resource Preview " + (movies / "rectangle.swf").string() + ".    Export: "), std::string::npos)
        << log;
    // Counts one for a category plus one for each of its children, so a category with two children
    // adds 3. The log must hold the same number of "Export: " lines.
    size_t items = 0;
    for (kvx::TreeItemId category : tree.GetChildren(tree.GetRootItem())) items += 1 + tree.GetChildren(category).size();
    // Guards the comparison below, which would prove little on a tree with no items.
    EXPECT_GT(items, 1u);
    EXPECT_EQ(Count(log, "    Export: "), items) << log;
    EXPECT_EQ(Count(log, ". [Done]\r\n"), items + 1) << log;  // and the import
    EXPECT_NE(tree.GetSelection(), kvx::kNoItem);
}

TEST_F(TestImportRunTest, StopEndsTheRunAfterTheFileInHand)
{
    kvx::CResourceTree tree(host);
    settings.exportFla = false;
    kvx::TestImportHooks hooks;
    // Asks for a stop at the first chance. The file already begun is still finished and counted,
    // so tested is 1 of the 5 listed.
    hooks.pumpAndCheckStop = [] { return true; };
    const kvx::TestImportCounts counts = kvx::RunTestImport(tree, settings, kvx::ListTestMovies(movies.string(), true), hooks);
    EXPECT_TRUE(counts.stopped);
    EXPECT_EQ(counts.tested, 1);
    EXPECT_EQ(Count(LogText(kvx::TestImportLogPath(settings)), ": Import "), 1u);
}

TEST(TestImportSettingsTest, KeptInTheProfile_AndDefaultFoldersAreTheUsers)
{
    // Nothing has been stored in this profile yet, so the load returns the defaults.
    kvx::ProfileStore profile;
    kvx::TestImportSettings settings = kvx::LoadTestImportSettings(profile);
    EXPECT_TRUE(settings.includeSubFolders);
    EXPECT_TRUE(settings.exportFla);
    EXPECT_FALSE(settings.showMovie);
    settings.swfFolder = "/movies";
    settings.includeSubFolders = false;
    kvx::SaveTestImportSettings(profile, settings);
    EXPECT_EQ(profile.GetString("Test Import", "SWF Path"), "/movies");
    // The fallback passed here is 1, so a result of 0 can only come from the stored value.
    EXPECT_EQ(profile.GetInt("Test Import", "Include Sub Folders", 1), 0);
    EXPECT_FALSE(kvx::LoadTestImportSettings(profile).includeSubFolders);
    // The log folder was never set in this test, so the path is built from the default.
    const std::string log = kvx::TestImportLogPath(settings);
    EXPECT_TRUE(log.ends_with("/testimport.log")) << log;
    EXPECT_FALSE(log.starts_with("c:")) << log;
}

} // namespace

} // namespace kvx
