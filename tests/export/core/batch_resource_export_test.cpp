/*
 * Runs the batch's resource leg and compares the files found on disk with the counts in its
 * report. ResourceLegRun holds what a run needs: a test enables categories, then Run() opens the
 * movie, puts the overwrite answer in force and lets the writers fill "out", which FilesBelow()
 * lists afterwards. Movies built here lie beside "out", so they are not counted. The output folder
 * and the error count carry over between runs, so tests over several movies take a new object for
 * each.
 */
#include "browser/core/script_texts.h"
#include "export/core/batch_export_settings.h"
#include "export/core/batch_file_export.h"
#include "export/core/batch_resource_export.h"
#include "export/core/exporter_authoring_writers.h"
#include "export/core/fla_export_settings.h"
#include "exportkit/export_context.h"
#include "support/movie_kit/movie_kit.h"
#include "support/fixtures.h"
#include "support/user_folders.h"
#include "swf/parse/swf_parse.h"
#include "util/overwrite_prompt.h"
#include "web/flex/flex_movies.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <set>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// The files below `folder`, as paths relative to it, without the player
// script the HTML5 pages of a folder share.
std::set<std::string> FilesBelow(const fs::path& folder)
{
    std::set<std::string> files;
    // A run that writes nothing may leave no output folder, and the iterator would throw on a
    // missing one.
    if (!fs::exists(folder)) return files;
    // The shared script is left out because the report does not count it; with it, a single sprite
    // page would give two files against a count of one.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "sprite.js") files.insert(entry.path().lexically_relative(folder).string());
    return files;
}

// One movie's resource leg into a scratch folder, with the program's writers.
struct ResourceLegRun {
    ResourceLegRun()
        : writers(fla, [](kvx::ExportContext& context) { context.dataFolder = KORVEX_RESOURCES; })
    {
        // Default settings have categories switched on; clearing them leaves exactly what Enable()
        // adds.
        settings.categoryEnabled.fill(0);
        writers.SetFlaRunSettings({0, 2});
    }
    // The format is an index into the category's own list, so 1 means .zls for shapes and .fla for
    // morph shapes. Calls add up, since no other category is switched off.
    void Enable(BatchCategory category, int format)
    {
        settings.categoryEnabled[size_t(category)] = 1;
        settings.categoryFormat[size_t(category)] = uint8_t(format);
    }
    kvx::BatchResourceReport Run(const fs::path& movieFile)
    {
        auto movie = kvx::OpenMovieForExport(movieFile.string());
        // Needs a name: a temporary would be destroyed at once and the overwrite answer would no
        // longer hold during the export.
        const kvx::ScopedOverwriteRun run(&prompt);
        return kvx::BatchExportResources(settings, *movie, out.string(), writers, kvx::ScriptTextOptions{},
                                         [this](const std::u16string&) { ++errors; });
    }

    test::ScratchDir dir;
    fs::path out = dir / "out";
    kvx::BatchExportSettings settings;
    // Has to stay above the writers, which are constructed from it: members are initialised in the
    // order of declaration.
    kvx::FlaExportSettings fla;
    kvx::ExporterAuthoringWriters writers;
    FixedOverwritePolicy prompt{OverwriteChoice::Overwrite};
    int errors = 0;
};

fs::path KitMovie(const test::ScratchDir& dir, const std::string& name, const test::kit::Movie& bytes)
{
    const fs::path path = dir / (name + ".swf");
    test::WriteFile(path, bytes);
    return path;
}

TEST(BatchExportResources, KitMoviesInEachFormat_WriteTheFilesTheyCount)
{
    using namespace test::kit;
    const struct {
        const char* movie;
        Movie (*build)();
        BatchCategory category;
        int format;
        bool spriteFrames;
        // An empty set, as for ActionScript 3 in format 1, means the run writes nothing and also
        // reports nothing as failed.
        std::set<std::string> files;
    } cases[] = {
        {"rect", OneRectangle, BatchCategory::Shape, 0, false, {"Shape/shape 1.svg"}},
        {"rect", OneRectangle, BatchCategory::Shape, 1, false, {"Shape/shape 1.zls"}},
        {"rect", OneRectangle, BatchCategory::Shape, 3, false, {"Shape/shape 1.fla"}},
        {"text", StaticTextWithFont, BatchCategory::Text, 0, false, {"Text/text2.txt"}},
        {"text", StaticTextWithFont, BatchCategory::Text, 1, false, {"Text/text 2.svg"}},
        {"motion", LinearMotion, BatchCategory::Sprite, 0, false, {"Sprite/sprite 2.html"}},
        {"morph", MorphShape, BatchCategory::MorphShape, 1, false, {"Morph Shape/mshape 1.fla"}},
        {"moving", MovingSquare, BatchCategory::Frame, 0, false, {"Frame/frame1.swf", "Frame/frame2.swf", "Frame/frame3.swf"}},
        {"moving", MovingSquare, BatchCategory::Frame, 1, false, {"Frame/frame1.fla", "Frame/frame2.fla", "Frame/frame3.fla"}},
        {"button", ButtonWithTwoActions, BatchCategory::Action, 0, false,
         {"Action/button 2/button 2_action segment1.as", "Action/button 2/button 2_action segment2.as"}},
        {"button", ButtonWithTwoActions, BatchCategory::Action, 1, false,
         {"Action/button 2_action1.bin", "Action/button 2_action2.bin"}},
        {"as3", As3Class, BatchCategory::Action, 0, false, {"Action/com/example/Main.as", "Action/com/example/greet.as"}},
        {"as3", As3Class, BatchCategory::Action, 1, false, {}},
    };
    for (const auto& c : cases) {
        ResourceLegRun leg;
        leg.Enable(c.category, c.format);
        leg.settings.exportSpriteFrames = c.spriteFrames;
        const kvx::BatchResourceReport report = leg.Run(KitMovie(leg.dir, c.movie, c.build()));
        const std::set<std::string> files = FilesBelow(leg.out);
        EXPECT_EQ(files, c.files) << c.movie << " category " << int(c.category) << " format " << c.format;
        EXPECT_EQ(report.written, int(files.size())) << c.movie;
        EXPECT_EQ(report.notWritten, 0) << c.movie;
    }
}

// Writers built without a filler, as the resource pane builds them, still
// copy the player script beside a sprite's page.
TEST(BatchExportResources, WritersWithoutFiller_SpritePageFindsThePlayerScript)
{
    // With no filler to set the data folder, the resources are found through this variable, so it
    // must be set before the export runs.
    const test::ScopedEnv data("KORVEX_DATA_DIR", std::string(KORVEX_RESOURCES));
    test::ScratchDir dir;
    kvx::BatchExportSettings settings;
    settings.categoryEnabled.fill(0);
    settings.categoryEnabled[size_t(BatchCategory::Sprite)] = 1;
    kvx::FlaExportSettings fla;
    kvx::ExporterAuthoringWriters writers(fla);
    FixedOverwritePolicy prompt{OverwriteChoice::Overwrite};
    const kvx::ScopedOverwriteRun run(&prompt);
    auto movie = kvx::OpenMovieForExport(KitMovie(dir, "motion", test::kit::LinearMotion()).string());
    const kvx::BatchResourceReport report =
        kvx::BatchExportResources(settings, *movie, (dir / "out").string(), writers, kvx::ScriptTextOptions{},
                                  [](const std::u16string&) {});
    EXPECT_EQ(report.notWritten, 0);
    EXPECT_TRUE(fs::exists(dir / "out" / "Sprite" / "sprite 2.html"));
    // Looked up directly, as FilesBelow() would hide this file.
    EXPECT_TRUE(fs::exists(dir / "out" / "Sprite" / "sprite.js"));
}

TEST(BatchExportResources, SpriteWithItsFrames_FramesGoIntoTheSpritesFolder)
{
    ResourceLegRun leg;
    leg.Enable(BatchCategory::Sprite, 1);
    leg.settings.exportSpriteFrames = true;
    const kvx::BatchResourceReport report = leg.Run(KitMovie(leg.dir, "motion", test::kit::LinearMotion()));
    const std::set<std::string> files = FilesBelow(leg.out);
    EXPECT_TRUE(files.contains("Sprite/sprite 2.swf"));
    EXPECT_TRUE(files.contains("Sprite/sprite 2/frame1.swf"));
    EXPECT_TRUE(files.contains("Sprite/sprite 2/frame10.swf"));
    // One file for the sprite plus its ten frames.
    EXPECT_EQ(files.size(), 11u);
    EXPECT_EQ(report.written, 11);
}

// Two frame scripts in frame 1: the whole timeline, the frame, and each of
// its blocks in a folder of the frame's, all ActionScript text with the mark.
TEST(BatchExportResources, FrameWithTwoScripts_WritesTheTimelineTheFrameAndEachBlock)
{
    ResourceLegRun leg;
    leg.Enable(BatchCategory::Action, 0);
    test::SwfFixtureBuilder movie;
    // Each body is one action code and the zero that ends the list: 0x07 is stop, 0x06 is play.
    // Both tags come before the only ShowFrame, so they belong to frame 1, yet stay two separate
    // blocks.
    movie.Version(8).Tag(12, {0x07, 0x00}).Tag(12, {0x06, 0x00}).ShowFrame().End();
    const kvx::BatchResourceReport report = leg.Run(KitMovie(leg.dir, "two", movie.Fws()));
    // One file for the timeline, one for the frame and two for the blocks make the four counted
    // below. Each level's folder is named after the file beside it.
    const std::set<std::string> expected{
        "Action/MainMovie.as", "Action/MainMovie/MainMovie_frame1.as",
        "Action/MainMovie/MainMovie_frame1/MainMovie_frame1_actionsegment1.as",
        "Action/MainMovie/MainMovie_frame1/MainMovie_frame1_actionsegment2.as"};
    EXPECT_EQ(FilesBelow(leg.out), expected);
    EXPECT_EQ(report.written, 4);
    const std::vector<uint8_t> text = test::ReadBytes(leg.out / "Action" / "MainMovie.as");
    // Guards begin() + 3 below, which would run past the end of a shorter file.
    ASSERT_GE(text.size(), 3u);
    // These three bytes are the UTF-8 byte-order mark, which the MXML in the Flex test does
    // without.
    EXPECT_EQ(std::vector<uint8_t>(text.begin(), text.begin() + 3), (std::vector<uint8_t>{0xEF, 0xBB, 0xBF}));
}

// A movie built by Flex: its scripts, then the MXML of its application and
// of its other component class.
TEST(BatchExportResources, FlexMovie_AddsTheMxmlOfItsClassesToTheActionFolder)
{
    ResourceLegRun leg;
    leg.Enable(BatchCategory::Action, 0);
    test::SwfFixtureBuilder movie;
    movie.Tag(41, test::ByteVector(26, 0))
        .Tag(72, test::flex::FlexBlock({{"", "Main"}, test::flex::Component("Panel1")}))
        .ShowFrame()
        .End();
    const kvx::BatchResourceReport report = leg.Run(KitMovie(leg.dir, "app", movie.Fws()));
    const std::set<std::string> files = FilesBelow(leg.out);
    EXPECT_TRUE(files.contains("Action/Main.mxml"));
    EXPECT_TRUE(files.contains("Action/Panel1.mxml"));
    EXPECT_TRUE(files.contains("Action/Main.as"));
    EXPECT_EQ(report.written, int(files.size()));
    EXPECT_EQ(report.notWritten, 0);
    EXPECT_EQ(test::ReadBytes(leg.out / "Action" / "Main.mxml").front(), '<') << "no byte-order mark";
}

// Every real movie with the categories a first start checks (all but Frame
// and Misc, each in its first format): what the leg counts as written is
// what lies in the folder, and nothing fails.
TEST(BatchExportResources, EveryFixtureMovie_DefaultCategories_CountsMatchTheFilesWritten)
{
    for (const fs::path& movie : test::CorpusMovies()) {
        ResourceLegRun leg;
        // The constructor cleared the categories, so the defaults are taken back from a new
        // settings object.
        leg.settings.categoryEnabled = kvx::BatchExportSettings().categoryEnabled;
        kvx::BatchResourceReport report;
        try {
            report = leg.Run(movie);
        } catch (const kvx::BatchExportError& error) {
            // Only a movie that cannot be parsed may be passed over; an error with another code
            // fails the test, though the loop still goes on.
            EXPECT_EQ(error.GetCode(), kvx::BatchExportError::MovieNotParsed);
            continue;  // the batch tells the user and counts it as not exported
        }
        // Two resources written under the same name would leave fewer files than were counted, and
        // this comparison would show it.
        EXPECT_EQ(report.written, int(FilesBelow(leg.out).size())) << movie.filename();
        EXPECT_EQ(report.notWritten, 0) << movie.filename();
        // This count comes from the error callback, apart from the report, so a message is noticed
        // even when the report lists no failure.
        EXPECT_EQ(leg.errors, 0) << movie.filename();
    }
}

} // namespace

} // namespace kvx
