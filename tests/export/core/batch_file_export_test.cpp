/*
 * Checks the batch export of SWF movies, from its folder and settings helpers up to whole exports
 * on disk. The export tests share BatchBench, which owns a scratch folder with "in" and "out", the
 * settings, a host that records warnings and a fixed answer to overwrite questions. A test writes
 * a movie with Movie(), adjusts the settings, runs an exporter, then looks at the result or error,
 * the warnings and what lies in "out". The exporter works with the bench's own members, so the
 * bench has to outlive it.
 */
#include "appcore/profile_store.h"
#include "export/core/batch_export_settings.h"
#include "export/core/batch_file_export.h"
#include "export/core/fla_export_settings.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"
#include "web/flex/flex_movies.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Sub-folder names lose only the last extension, so "a.b.swf" gives "/out/a.b", and outer spaces,
// so " spaced .swf" gives "/out/spaced". A name without an extension gets no sub-folder even when
// one is asked for. A trailing separator on the target goes, except for "/", which would otherwise
// become empty.
TEST(BatchMovieFolder, SubFolderIsTheNameLessItsExtension_AndOnlyTheRootKeepsItsSeparator)
{
    const struct {
        const char* target;
        const char* movie;
        bool subFolder;
        const char* folder;
    } cases[] = {
        {"/out", "/in/My Movie.swf", true, "/out/My Movie"},
        {"/out", "/in/My Movie.swf", false, "/out"},
        {"/out/", "/in/My Movie.swf", false, "/out"},
        {"/", "/in/a.swf", false, "/"},
        {"/", "/in/a.swf", true, "/a"},
        {"/out", "/in/clip", true, "/out"},
        {"/out", "/in/ spaced .swf", true, "/out/spaced"},
        {"/out", "/in/a.b.swf", true, "/out/a.b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvx::BatchMovieFolder(c.target, c.movie, c.subFolder), c.folder) << c.target << " " << c.movie;
}

TEST(LoadBatchSettings, AbsentOrMisSizedValues_TakeTheDefaults_AndTheCancelRequestIsCleared)
{
    const std::array<uint8_t, 12> allButFrameAndMisc{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0};
    kvx::ProfileStore profile;
    kvx::BatchExportSettings settings;
    // The cancel flag and the categories start opposite to what is expected, so the check passes
    // only if the load really writes them.
    settings.cancelRequested = true;
    settings.categoryEnabled.fill(0);
    kvx::LoadBatchSettings(profile, settings);
    EXPECT_EQ(settings.categoryEnabled, allButFrameAndMisc);
    EXPECT_FALSE(settings.cancelRequested);

    // Five bytes where twelve are needed: the whole array falls back to its defaults instead of
    // being filled in part.
    profile.SetBinary("Workspace", "MULTI_CONVER_TARGETS", {0, 0, 0, 0, 0});
    profile.SetBinary("Workspace", "MULTI_EXPORT_TARGET", {2, 1});
    profile.SetBinary("Workspace", "MULTI_CONVER_CURSEL", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    kvx::LoadBatchSettings(profile, settings);
    EXPECT_EQ(settings.categoryEnabled, allButFrameAndMisc) << "five bytes count as absent";
    EXPECT_EQ(settings.kind, 2);
    EXPECT_EQ(settings.exportResources, 1);
    EXPECT_EQ(settings.categoryFormat[11], 12);

    // Only index 9, which the defaults leave off, is on here. The profile still holds the five
    // bytes, so a save that did not replace them would reload the defaults and fail the
    // comparison.
    settings.categoryEnabled.fill(0);
    settings.categoryEnabled[9] = 1;
    kvx::SaveBatchSettings(settings, profile);
    kvx::BatchExportSettings reloaded;
    kvx::LoadBatchSettings(profile, reloaded);
    EXPECT_EQ(reloaded.categoryEnabled, settings.categoryEnabled);
}

// The codes have a fixed precedence: 5 for an empty list, 2 when neither a document kind nor
// resources are chosen, 3 when resources are on but no category is, and 1 when the run may start.
// The case {2, 1, 0, false} gives 1 because categories matter only with resources on.
TEST(ValidateBatchSettings, EmptyListFirst_ThenATarget_ThenACategory)
{
    const struct {
        size_t queued;
        uint8_t kind, resources;
        bool anyCategory;
        int result;
    } cases[] = {
        {0, 0, 0, true, 5}, {0, 1, 0, true, 5}, {2, 0, 0, true, 2},
        {2, 0, 1, false, 3}, {2, 1, 0, false, 1}, {2, 0, 1, true, 1},
    };
    for (const auto& c : cases) {
        kvx::BatchExportSettings settings;
        settings.kind = c.kind;
        settings.exportResources = c.resources;
        if (!c.anyCategory) settings.categoryEnabled.fill(0);
        // The kind is cast because a uint8_t would be streamed as a character, here a control
        // character.
        EXPECT_EQ(kvx::ValidateBatchSettings(settings, c.queued), c.result) << c.queued << int(c.kind);
    }
}

TEST(SetBatchTargetFolder, TakesExistingFoldersOnly)
{
    test::ScratchDir dir;
    test::WriteFile(dir / "file", {1});
    kvx::BatchExportSettings settings;
    // The valid folder is set first, so the last check shows that a refused path leaves the
    // earlier target in place.
    EXPECT_TRUE(kvx::SetBatchTargetFolder(settings, dir.path().string()));
    for (const fs::path& bad : {dir / "file", dir / "missing", fs::path()})
        EXPECT_FALSE(kvx::SetBatchTargetFolder(settings, bad.string())) << bad;
    EXPECT_EQ(settings.targetFolder, dir.path().string());
}

struct RecordingBatchHost : kvx::BatchExportHost {
    void ShowWarning(const std::u16string& text) override { warnings.push_back(WideToNativeUtf8(text)); }
    std::vector<std::string> warnings;
};

// One batch run over files of a scratch folder.
struct BatchBench {
    // Starts with kind 1, the FLA or Flex project; tests set 0 for resources alone and 2 for an
    // HTML5 page. The answer Skip means that a target already there is kept unless a test brings
    // its own policy.
    BatchBench() : prompt(OverwriteChoice::Skip)
    {
        fs::create_directories(dir / "in");
        fs::create_directories(dir / "out");
        settings.targetFolder = (dir / "out").string();
        settings.kind = 1;
        fla.exportedAction = 0;  // would open the document: a batch never does
    }
    fs::path Movie(const std::string& name, const test::ByteVector& bytes)
    {
        test::WriteFile(dir / "in" / name, bytes);
        return dir / "in" / name;
    }
    kvx::BatchFileExport Exporter() { return kvx::BatchFileExport(settings, fla, host, &prompt); }

    test::ScratchDir dir;
    kvx::BatchExportSettings settings;
    kvx::FlaExportSettings fla;
    RecordingBatchHost host;
    FixedOverwritePolicy prompt;
};

test::ByteVector PlainMovie() { return test::SwfFixtureBuilder().Version(8).ShowFrame().End().Fws(); }

// Built by Flex (a ProductInfo record), with or without an application class.
test::ByteVector FlexBuiltMovie(bool withApplication)
{
    test::SwfFixtureBuilder movie;
    // Tag 69 holds the file attributes, where the value 8 marks ActionScript 3. Tag 41 is the
    // ProductInfo record, zeroed at its full length of 26 bytes. The class block in tag 72 is what
    // makes the movie an application.
    movie.Tag(69, {8, 0, 0, 0}).Tag(41, test::ByteVector(26, 0));
    if (withApplication) movie.Tag(72, test::flex::FlexBlock({test::flex::ClassSpec{"", "Main"}}));
    return movie.ShowFrame().End().Fws();
}

// The single-movie Flex export of a movie that the one test finds no Flex
// application (built by Flex, with an MXML application class) says so, with
// OK only, and writes nothing.
TEST(BatchExportMovieToFlex, ASingleMovieThatIsNoFlexApplication_IsToldSo_AndNothingIsWritten)
{
    // Each of the two movies fails one half of the test: the first has tag 41 but no class, this
    // one has the class "Main" but no tag 41.
    test::SwfFixtureBuilder applicationWithoutProductInfo;
    applicationWithoutProductInfo.Tag(69, {8, 0, 0, 0}).Tag(72, test::flex::FlexBlock({test::flex::ClassSpec{"", "Main"}}));
    const struct {
        const char* name;
        test::ByteVector bytes;
    } cases[] = {
        {"no-class.swf", FlexBuiltMovie(false)},
        {"no-product-info.swf", applicationWithoutProductInfo.ShowFrame().End().Fws()},
    };
    for (const auto& c : cases) {
        BatchBench bench;
        const fs::path movie = bench.Movie(c.name, c.bytes);
        CMySWFParse parsed;
        ASSERT_TRUE(parsed.ParseFile(movie.string(), false)) << c.name;
        auto exporter = bench.Exporter();
        int code = 0;
        try {
            exporter.ExportMovieToFlex(c.name, (bench.dir / "out").string(), parsed, true);
        } catch (const kvx::BatchExportError& failure) {
            code = failure.GetCode();
        }
        EXPECT_EQ(code, kvx::BatchExportError::NoFlexApplication) << c.name;
        EXPECT_EQ(bench.host.warnings, std::vector<std::string>{"Sorry, since this is a normal SWF file not FLEX after "
                                                                "further parsing, you can only export this Flash in "
                                                                "FLA format."})
            << c.name;
        EXPECT_TRUE(fs::is_empty(bench.dir / "out")) << c.name;
    }
}

// A cancel during the single movie's Flex project leaves no project folder.
TEST(BatchExportMovieToFlex, ACancelledSingleMovieProject_LeavesNoFolder)
{
    // Cancels from inside the export: it raises the flag through a reference to the settings the
    // exporter was given, since a change to a copy would never reach the running export.
    struct CancellingHost : RecordingBatchHost {
        explicit CancellingHost(kvx::BatchExportSettings& settings) : settings(settings) {}
        void ExportProgress(int stage, int value) override
        {
            if (stage == 1 && value >= 60) settings.cancelRequested = true;
        }
        kvx::BatchExportSettings& settings;
    };
    BatchBench bench;
    test::SwfFixtureBuilder built;
    built.Tag(69, {8, 0, 0, 0})
        .Tag(41, test::ByteVector(26, 0))
        .Tag(72, test::flex::FlexBlock({test::flex::ClassSpec{"", "Main"}, test::flex::Component("PanelA"),
                                        test::flex::Component("PanelB")}));
    const fs::path movie = bench.Movie("app.swf", built.ShowFrame().End().Fws());
    CMySWFParse parsed;
    ASSERT_TRUE(parsed.ParseFile(movie.string(), false));
    CancellingHost host(bench.settings);
    // Built by hand because Exporter() would pass the bench's recording host, which never cancels.
    kvx::BatchFileExport exporter(bench.settings, bench.fla, host, nullptr);
    EXPECT_EQ(exporter.ExportMovieToFlex("app.swf", (bench.dir / "out").string(), parsed, true),
              kvx::LegResult::Failed);
    EXPECT_TRUE(fs::is_empty(bench.dir / "out"));
}

TEST(BatchExportOneFile, FlaGoesIntoTheMovieSubFolder_AndResourcesFollow)
{
    BatchBench bench;
    bench.settings.exportResources = 1;
    bench.settings.categoryEnabled.fill(0);
    bench.settings.categoryEnabled[size_t(kvx::BatchCategory::Sprite)] = 1;
    bench.settings.categoryFormat[size_t(kvx::BatchCategory::Sprite)] = 1;  // "Flash (*.swf)"
    // The sprite holds two tags: 0x40 0x00 reads as 0x0040, tag code 1 with length 0 (ShowFrame),
    // and the two zero bytes are the End tag.
    const test::ByteVector sprite = test::SpriteBody(1, 1, {0x40, 0x00, 0x00, 0x00});
    const fs::path movie = bench.Movie("My Movie.swf", test::SwfFixtureBuilder().Version(8).Tag(39, sprite).ShowFrame().End().Fws());
    auto exporter = bench.Exporter();
    // The second argument asks for the movie's own sub-folder; with false the files go straight
    // into the target folder.
    EXPECT_TRUE(exporter.ExportOneFile(movie.string(), true));
    const fs::path folder = bench.dir / "out" / "My Movie";
    EXPECT_TRUE(fs::is_regular_file(folder / "My Movie.fla"));
    ASSERT_TRUE(fs::is_directory(folder / "Sprite"));
    const auto first = fs::directory_iterator(folder / "Sprite");
    ASSERT_NE(first, fs::directory_iterator());
    EXPECT_EQ(first->path().extension(), ".swf");
    EXPECT_EQ(exporter.BatchParser(), nullptr);
}

TEST(BatchExportOneFile, SpriteAsHtml5Page_IsWritten_AndTheMovieCountsAsExported)
{
    BatchBench bench;
    bench.settings.exportResources = 1;
    bench.settings.kind = 0;
    bench.settings.categoryEnabled.fill(0);
    bench.settings.categoryEnabled[size_t(kvx::BatchCategory::Sprite)] = 1;  // format 0: HTML5
    const test::ByteVector sprite = test::SpriteBody(1, 1, {0x40, 0x00, 0x00, 0x00});
    const fs::path movie = bench.Movie("s.swf", test::SwfFixtureBuilder().Version(8).Tag(39, sprite).ShowFrame().End().Fws());
    auto exporter = bench.Exporter();
    exporter.dataFolder = KORVEX_RESOURCES;
    EXPECT_TRUE(exporter.ExportOneFile(movie.string(), false));
    EXPECT_TRUE(fs::is_regular_file(bench.dir / "out" / "Sprite" / "sprite 1.html"));
}

TEST(BatchExportOneFile, FlexBuiltMovieWithoutApplicationClass_WritesTheFlaWithoutAsking)
{
    BatchBench bench;
    const fs::path movie = bench.Movie("f.swf", FlexBuiltMovie(false));
    auto exporter = bench.Exporter();
    // In a batch such a movie falls back to an FLA silently, where ExportMovieToFlex above warns
    // and throws.
    EXPECT_TRUE(exporter.ExportOneFile(movie.string(), false));
    EXPECT_TRUE(fs::is_regular_file(bench.dir / "out" / "f.fla"));
    EXPECT_TRUE(bench.host.warnings.empty());
}

TEST(BatchExportOneFile, ExistingFlexProjectAnsweredSkip_WritesNothing)
{
    BatchBench bench;
    const fs::path movie = bench.Movie("app.swf", FlexBuiltMovie(true));
    // The project folder is "~" plus the movie's name without extension. Making it beforehand
    // raises the overwrite question, which the bench answers with Skip; the export then ends
    // without turning to an FLA instead.
    fs::create_directories(bench.dir / "out" / "~app");
    auto exporter = bench.Exporter();
    EXPECT_FALSE(exporter.ExportOneFile(movie.string(), false)) << "a kept target is not an exported file";
    EXPECT_EQ(bench.prompt.TimesAsked(), 1);
    EXPECT_TRUE(fs::is_empty(bench.dir / "out" / "~app"));
    EXPECT_FALSE(fs::exists(bench.dir / "out" / "app.fla"));
}

TEST(BatchExportOneFile, CorruptMovieAndUncreatableFolder_ThrowTheirCodesWithWhatTheUserIsTold)
{
    BatchBench bench;
    // A CWS header with version 10 and length 100, followed by bytes that are no zlib stream: the
    // low four bits of the first, 1, name a method other than zlib's 8, so unpacking fails.
    const fs::path corrupt = bench.Movie("bad.swf", {'C', 'W', 'S', 10, 100, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    const fs::path fine = bench.Movie("fine.swf", PlainMovie());
    struct Case {
        fs::path movie;
        std::string target;
        int code;
        std::string message;
    };
    // Folders cannot be made below /proc, whatever the user's rights. The message names the path
    // with the sub-folder "fine", because that is the folder being made.
    const Case cases[] = {
        {corrupt, (bench.dir / "out").string(), 4, "The swf file \"bad.swf\" is corrupted."},
        {fine, "/proc/no-such/out", 3, "Create Dir:/proc/no-such/out/fine Error!"},
    };
    for (const Case& c : cases) {
        bench.settings.targetFolder = c.target;
        // Set before the run to show that a failing export does not clear the flag, as loading the
        // settings does.
        bench.settings.cancelRequested = true;
        auto exporter = bench.Exporter();
        try {
            exporter.ExportOneFile(c.movie.string(), true);
            ADD_FAILURE() << c.movie << " did not throw";
        } catch (const kvx::BatchExportError& error) {
            EXPECT_EQ(error.GetCode(), c.code);
            EXPECT_EQ(WideToNativeUtf8(error.Message()), c.message);
        }
        EXPECT_EQ(exporter.BatchParser(), nullptr) << "no parser left behind";
        EXPECT_TRUE(bench.settings.cancelRequested) << "a user's Cancel is kept";
    }
}

TEST(BatchExportOneFile, FailingHtml5Page_CountsAsNotExported_AndSkipsTheResources)
{
    BatchBench bench;
    bench.settings.kind = 2;
    bench.settings.exportResources = 1;
    // With the bench's Skip the existing target would be kept and the write never tried; Overwrite
    // takes the export on to the failure.
    FixedOverwritePolicy overwrite(OverwriteChoice::Overwrite);
    const fs::path movie = bench.Movie("m.swf", PlainMovie());
    fs::create_directories(bench.dir / "out" / "m.html");  // a folder where the page goes
    kvx::BatchFileExport exporter(bench.settings, bench.fla, bench.host, &overwrite);
    EXPECT_FALSE(exporter.ExportOneFile(movie.string(), false));
    EXPECT_EQ(std::distance(fs::directory_iterator(bench.dir / "out"), fs::directory_iterator()), 1)
        << "only the folder in the page's way";
}

} // namespace

} // namespace kvx
