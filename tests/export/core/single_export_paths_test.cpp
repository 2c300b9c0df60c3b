/*
 * Checks the path logic of the single export dialog without any window. ClipStart supplies the
 * facts a dialog opens with, SingleExportPaths turns them into the text of the path box, and
 * LeavePathBox followed by TakeBoxText plays a user who edits the box and confirms it. The last
 * test covers the question asked before existing documents are replaced.
 */
#include "export/core/single_export_paths.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// The folder history stays unset, so these paths start from the documents folder unless a test
// sets historyFirst.
kvx::SingleExportStart ClipStart(int swfVersion = 8, bool flex = false)
{
    kvx::SingleExportStart start;
    start.sourcePath = "/in/clip.swf";
    start.swfVersion = swfVersion;
    start.flexApplication = flex;
    start.documentsFolder = "/home/u/Documents";
    return start;
}

TEST(SingleExportPaths, NormalMovie_StartsInTheDocumentsMovieFolder_AndRecommendsItsVersion)
{
    const kvx::SingleExportPaths paths(ClipStart());
    EXPECT_EQ(paths.BoxText(), "/home/u/Documents/clip/~clip.fla");
    EXPECT_FALSE(paths.FlexMode());
    EXPECT_EQ(paths.RecommendedIndex(), 2) << "Flash 8";
    // From version 6 on the index is the version minus 6, so 8 gives 2 and 11 gives 5. Version 4
    // is raised to the lowest index 0, and 12 has no recommendation.
    const std::pair<int, std::optional<int>> versions[] = {{4, 0}, {6, 0}, {10, 4}, {11, 5}, {12, std::nullopt}};
    for (const auto& [swf, index] : versions)
        EXPECT_EQ(kvx::SingleExportPaths(ClipStart(swf)).RecommendedIndex(), index) << swf;

    kvx::SingleExportStart history = ClipStart();
    history.historyFirst = "/d/out/";
    // Without the subfolder the document goes straight into the remembered folder; with it, a
    // "clip" folder is added unless the path already ends in one.
    history.useSubDir = false;
    EXPECT_EQ(kvx::SingleExportPaths(history).BoxText(), "/d/out/~clip.fla");
    history.historyFirst = "/d/out/clip/";
    history.useSubDir = true;
    EXPECT_EQ(kvx::SingleExportPaths(history).BoxText(), "/d/out/clip/~clip.fla") << "the movie's folder is not doubled";
}

TEST(SingleExportPaths, LeavingThePathBox_TakesFoldersAndFileNames)
{
    // A final slash marks a folder. Without it the last part is taken as a file name, so "/d/out"
    // lands in "/d/", while a name ending in ".fla" is kept. Relative or empty text brings back
    // the previous path.
    const struct {
        const char* typed;
        const char* box;
        const char* target;
    } cases[] = {
        {"/d/out/", "/d/out/~clip.fla", "/d/out/~clip.fla"},
        {"/d/out", "/d/~clip.fla", "/d/~clip.fla"},
        {"/d/out/my.fla", "/d/out/my.fla", "/d/out/my.fla"},
        {"relative/out", "/home/u/Documents/clip/~clip.fla", "/home/u/Documents/clip/~clip.fla"},
        {"", "/home/u/Documents/clip/~clip.fla", "/home/u/Documents/clip/~clip.fla"},
    };
    for (const auto& c : cases) {
        // Each case needs its own object, because rejected text falls back to what the box held
        // before.
        kvx::SingleExportPaths paths(ClipStart());
        paths.LeavePathBox(c.typed);
        EXPECT_EQ(paths.BoxText(), c.box) << c.typed;
        // Leaving the box only corrects its text; TakeBoxText then makes that text the target.
        paths.TakeBoxText();
        EXPECT_EQ(paths.TargetPath(), c.target) << c.typed;
    }
}

TEST(SingleExportPaths, History_RemembersTheFolderAboveTheMovieFolder)
{
    kvx::SingleExportPaths paths(ClipStart());
    paths.LeavePathBox("/d/out/clip/~clip.fla");
    paths.TakeBoxText();
    EXPECT_EQ(paths.RememberedFolder(), "/d/out/");
    // "clipboard" begins with the movie's name but is a different folder, so the comparison has to
    // cover the whole folder name.
    paths.LeavePathBox("/d/clipboard/~clip.fla");
    paths.TakeBoxText();
    EXPECT_EQ(paths.RememberedFolder(), "/d/clipboard/") << "only the movie's own folder is left out";
}

TEST(SingleExportPaths, FlexMovie_SwitchesToFlaAndBackToTheSameFolder)
{
    kvx::SingleExportStart start = ClipStart(9, true);
    start.historyFirst = "/d/out/";
    kvx::SingleExportPaths paths(start);
    EXPECT_TRUE(paths.FlexMode());
    // In Flex mode the box shows a folder, and the project folder "~clip" is added beneath it; in
    // FLA mode it shows the document's full path.
    EXPECT_EQ(paths.BoxText(), "/d/out/clip");
    EXPECT_EQ(paths.FlexProjectFolder(), "/d/out/clip/~clip");
    paths.ToFla();
    EXPECT_EQ(paths.BoxText(), "/d/out/clip/~clip.fla");
    // Switching back must remove the file name again, or the project would end up below
    // "~clip.fla".
    paths.ToFlex();
    EXPECT_EQ(paths.BoxText(), "/d/out/clip");
    paths.TakeBoxText();
    EXPECT_EQ(paths.FlexProjectFolder(), "/d/out/clip/~clip");
}

TEST(FlaReplaceQuestion, AsksAboutTheDocumentAndTheCompanionOfItsVersion)
{
    test::ScratchDir dir;
    const std::string target = (dir / "~clip.fla").string();
    const std::string flp = (dir / "~clip.flp").string();
    const std::string properties = (dir / ".flashProjectProperties").string();
    struct Case {
        std::vector<std::string> present;
        int versionIndex;
        unsigned id;
        std::string named;
    };
    // Index 3 looks for the .flp file, 4 and 5 for the properties file. String 46 is used when
    // document and companion both exist, 159 when only one does. A .flp file beside index 4 is no
    // companion and raises no question.
    const Case cases[] = {
        {{target, flp}, 3, 46, target + "\n" + flp},
        {{flp}, 3, 159, flp},
        {{target}, 3, 159, target},
        {{target, properties}, 4, 46, target + "\n" + properties},
        {{properties}, 5, 159, properties},
        {{flp}, 4, 0, ""},
        {{}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Files of the previous case are cleared first; fs::remove just returns false for a path
        // that does not exist.
        for (const std::string& file : {target, flp, properties}) fs::remove(file);
        for (const std::string& file : c.present) test::WriteFile(file, {1});
        const auto question = kvx::FlaReplaceQuestion(target, c.versionIndex);
        // An id of 0 in the table means that no question is expected.
        EXPECT_EQ(question ? question->stringId : 0u, c.id) << c.present.size() << " " << c.versionIndex;
        if (question) {
            EXPECT_EQ(question->path, c.named);
        }
    }
}

} // namespace

} // namespace kvx
