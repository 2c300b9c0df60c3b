/*
 * Checks how the FLA export settings travel between the profile and memory, and how an exporter
 * acts on them. The first tests load and save through a ProfileStore, addressing loaded values by
 * their position in Values(). The later ones parse a small movie, export it with CExportFLA and
 * let RecordingAfterExport note what the exporter asks of its host once the document is written.
 */
#include "appcore/profile_store.h"
#include "export/core/export_fla.h"
#include "export/core/fla_export_settings.h"
#include "exportkit/export_context.h"
#include "support/swf_fixture_builder.h"
#include "support/fixtures.h"
#include "swf/parse/swf_parse.h"

#include <array>
#include <gtest/gtest.h>

namespace kvx {

namespace {

constexpr const char* kFlaSection = "Export FLA";

TEST(FlaExportSettings, EmptyProfile_LoadsTheDefaults)
{
    const kvx::ProfileStore profile;
    // The order is that of Values(), the same positions that the field numbers in the next test
    // refer to.
    const std::array<int32_t, 16> defaults{2, 2, 1, 2, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(kvx::LoadFlaExportSettings(profile).Values(), defaults);
}

TEST(FlaExportSettings, ValuesAboveTheirCap_LoadAsTheCap)
{
    struct Case {
        const char* key;
        size_t field;
        int32_t stored;
        int32_t loaded;
    };
    // A stored 5 with cap 2 loads as 2, and so does -1: a negative number counts as above the cap,
    // not as a small value. Precision 3 lies under its cap of 4 and stays, and "Force all to FLA"
    // has no cap at 9.
    const Case cases[] = {
        {"FLA Export Version", 1, 5, 2},       {"Motion Analyse Precision", 3, 7, 4},
        {"FLA Exported Action", 2, -1, 2},     {"FLA Export Version Select", 0, 3, 2},
        {"Motion Analyse Precision", 3, 3, 3}, {"Force all to FLA", 9, 9, 9},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps a key stored by one case from reaching the next, as
        // "Motion Analyse Precision" occurs twice.
        kvx::ProfileStore profile;
        profile.SetInt(kFlaSection, c.key, c.stored);
        EXPECT_EQ(kvx::LoadFlaExportSettings(profile).Values()[c.field], c.loaded) << c.key;
    }
}

TEST(FlaExportSettings, Save_WritesTwelveValuesAndNeverTheOpenSourceDirOnes)
{
    kvx::ProfileStore profile;
    // Stored as 0 and then changed to 1 in memory, so a save that wrote this key would show up as
    // 1 below.
    profile.SetInt(kFlaSection, "Open Source Dir", 0);
    kvx::FlaExportSettings settings = kvx::LoadFlaExportSettings(profile);
    settings.openSourceDir = 1;
    settings.motionAnalysePrecision = 3;
    kvx::SaveFlaExportSettings(settings, profile);
    for (const char* key : {"Enable Open Source Dir Asking Multi", "Open Source Dir Multi", "Enable Open Source Dir Asking"})
        EXPECT_FALSE(profile.HasValue(kFlaSection, key)) << key;
    // The fallback of -1 tells an absent key from a stored 0.
    EXPECT_EQ(profile.GetInt(kFlaSection, "Open Source Dir", -1), 0) << "read, never written back";
    EXPECT_EQ(profile.GetInt(kFlaSection, "Motion Analyse Precision", -1), 3);
    for (const char* key : {"FLA Export Version Select", "FLA Export Version", "FLA Exported Action",
                            "Use SubDir For Export FLA", "Generate Guide Line", "Create Library Folder",
                            "Convert Static Text to Shape", "Convert Morph Shape to Shapes", "Force all to FLA",
                            "FLA Replace Prompt enable", "FLA Replaced"})
        EXPECT_TRUE(profile.HasValue(kFlaSection, key)) << key;
}

// Opens nothing and records what the export front asked for.
struct RecordingAfterExport : kvx::AfterExportActions {
    // The path is recorded even when opening is set to fail, which is why one case below expects
    // both an opened file and an error message.
    bool OpenFile(const std::string& path) override
    {
        opened.push_back(path);
        return openSucceeds;
    }
    void ShowError(const std::string& text) override { messages.push_back(text); }
    // The result says whether the button that opens the file was pressed.
    bool ShowMessage(const std::string&, const std::string& text, const std::string&) override
    {
        questions.push_back(text);
        return pressOpen;
    }
    bool openSucceeds = true;
    bool pressOpen = false;
    std::vector<std::string> opened;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
};

std::unique_ptr<CMySWFParse> ParsedSmallMovie(const test::ScratchDir& dir, uint8_t version)
{
    const auto path = dir / "small.swf";
    test::WriteFile(path, test::SwfFixtureBuilder().Version(version).ShowFrame().End().Fws());
    auto movie = std::make_unique<CMySWFParse>();
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void;
    // after a failed parse the test goes on with a recorded failure.
    EXPECT_TRUE(movie->ParseFile(path.string(), false));
    return movie;
}

TEST(CExportFLA, MovieVersionFlag_AppliesToOneExportOnly)
{
    test::ScratchDir dir;
    const auto movie = ParsedSmallMovie(dir, 7);
    kvx::ExportContext context;
    kvx::FlaExportSettings settings;
    // With action 2 nothing follows the export, which fits the null host passed below.
    settings.exportedAction = 2;
    kvx::CExportFLA exporter(context, settings);
    // The flag is used up by one export: the first document gets the movie's own version 7, the
    // second falls back to the version index of the settings.
    exporter.UseMovieVersionOnce();
    EXPECT_TRUE(exporter.ExportMovie(*movie, (dir / "a.fla").string(), nullptr));
    EXPECT_EQ(exporter.LastOptions().targetVersion, 7);
    EXPECT_FALSE(exporter.UsesMovieVersion());
    EXPECT_TRUE(exporter.ExportMovie(*movie, (dir / "b.fla").string(), nullptr));
    EXPECT_EQ(exporter.LastOptions().targetVersion, 8) << "index 2 + 6";
}

TEST(CExportFLA, AfterExportAction_FollowsTheSettingAndNeverFollowsAFailure)
{
    test::ScratchDir dir;
    const auto movie = ParsedSmallMovie(dir, 8);
    struct Case {
        int action;
        bool pressOpen;
        bool openSucceeds;
        bool writable;
        size_t opened, questions, messages;
    };
    // Columns are action, pressOpen, openSucceeds and writable, then the expected numbers of
    // opened files, questions and error messages.
    const Case cases[] = {
        {0, false, true, true, 1, 0, 0},   // open at once
        {0, false, false, true, 1, 0, 1},  // no application for ".fla": message 147
        {1, true, true, true, 1, 1, 0},    // asked, "Open the file" pressed
        {1, false, true, true, 0, 1, 0},   // asked, closed
        {2, false, true, true, 0, 0, 0},   // nothing
        {0, false, true, false, 0, 0, 0},  // writer failure: no action
    };
    for (const Case& c : cases) {
        kvx::ExportContext context;
        kvx::FlaExportSettings settings;
        settings.exportedAction = c.action;
        kvx::CExportFLA exporter(context, settings);
        RecordingAfterExport host;
        host.pressOpen = c.pressOpen;
        host.openSucceeds = c.openSucceeds;
        // No folder can be created under /proc, so the writer fails there even when the tests run
        // with full rights.
        const std::string target = c.writable ? (dir / "m.fla").string() : "/proc/no-such/m.fla";
        EXPECT_EQ(exporter.ExportMovie(*movie, target, &host), c.writable) << c.action;
        EXPECT_EQ(host.opened.size(), c.opened) << c.action;
        EXPECT_EQ(host.questions.size(), c.questions) << c.action;
        EXPECT_EQ(host.messages.size(), c.messages) << c.action;
        // Error() is filled exactly when the export itself fails. A document that was written but
        // could not be opened still counts as a success and leaves it empty.
        EXPECT_EQ(exporter.Error().empty(), c.writable) << c.action;
    }
}

} // namespace

} // namespace kvx
