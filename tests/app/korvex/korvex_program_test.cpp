#include "korvex_session.h"

#include "app/core/profile_store.h"

#include <gtest/gtest.h>

namespace {

using test::KorvexSession;

constexpr char kReturningUser[] = "[AppRun]\n\"NoFirst-Run\"=int:1\n";

// Runs the program until its window is up, then closes it; the output and the
// profile it left tell the rest.
struct ProgramRun {
    std::optional<test::WindowGeometry> geometry;
    std::optional<int> exitStatus;
    std::string output;
};

ProgramRun ShowAndClose(KorvexSession& session, const std::string& screenshot = {})
{
    ProgramRun run;
    session.Start();
    EXPECT_TRUE(session.WaitForMainWindow()) << session.Output();
    run.geometry = session.MainWindowGeometry();
    if (!screenshot.empty()) {
        EXPECT_TRUE(session.Screenshot(screenshot));
    }
    run.exitStatus = session.Close();
    run.output = session.Output();
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR: "), std::string::npos) << run.output;  // sanitizers
    return run;
}

#define REQUIRE_DISPLAY(session)                                 \
    do {                                                         \
        if (!(session).HasDisplay()) GTEST_SKIP() << "no Xvfb"; \
    } while (false)

TEST(KorvexProgram, FirstRun_ShowsTheMainWindow_OpensTheIntro_AndSavesItsSettingsOnClose)
{
    KorvexSession session;
    REQUIRE_DISPLAY(session);
    const ProgramRun run = ShowAndClose(session, "korvex-first-run.png");

    // Without stored placement: 50 pixels in, 100 short of the right and bottom.
    ASSERT_TRUE(run.geometry);
    EXPECT_EQ(run.geometry->x, 50);
    EXPECT_EQ(run.geometry->y, 50);
    EXPECT_EQ(run.geometry->width, KorvexSession::kScreenWidth - 150);
    EXPECT_EQ(run.geometry->height, KorvexSession::kScreenHeight - 150);

    const kvx::ProfileStore profile(session.ProfilePath().string());
    EXPECT_EQ(profile.GetInt("AppRun", "NoFirst-Run", 0), 1);
    EXPECT_EQ(profile.GetInt("Workspace", "ApplicationLook", 0), 776);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "showCmd", 0), 1);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Left", 0), 50);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Top", 0), 50);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Right", 0), KorvexSession::kScreenWidth - 100);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Bottom", 0), KorvexSession::kScreenHeight - 100);
    EXPECT_EQ(profile.GetString("Options\\General", "Last Load File"),
              (session.DataFolder() / "Korvex Intro.swf").string());
}

TEST(KorvexProgram, Exit_ReleasesTheProcessWideObjectsInOrder)
{
    KorvexSession session;
    REQUIRE_DISPLAY(session);
    const ProgramRun run = ShowAndClose(session);
    const char* order[] = {"first-run flag",   "developer test dialog", "recent-file list", "history records",
                           "start-up options", "language manager",      "code formatter",   "profile"};
    size_t at = 0;
    for (const char* step : order) {
        const size_t found = run.output.find(std::string("korvex: exit: ") + step + "\n", at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order in:\n" << run.output;
        at = found;
    }
    const kvx::ProfileStore profile(session.ProfilePath().string());
    EXPECT_EQ(profile.GetBinary("", "HstRcd.hldData"), std::vector<uint8_t>(4, 0)) << "the path history is saved";
}

TEST(KorvexProgram, Restart_RestoresTheSavedRectangle)
{
    KorvexSession session;
    REQUIRE_DISPLAY(session);
    session.WriteProfile(std::string(kReturningUser) +
                         "[Windows\\Main]\n\"showCmd\"=int:1\n\"Left\"=int:120\n\"Top\"=int:90\n"
                         "\"Right\"=int:920\n\"Bottom\"=int:690\n");
    const ProgramRun run = ShowAndClose(session);
    ASSERT_TRUE(run.geometry);
    EXPECT_EQ(run.geometry->x, 120);
    EXPECT_EQ(run.geometry->y, 90);
    EXPECT_EQ(run.geometry->width, 800);
    EXPECT_EQ(run.geometry->height, 600);
    const kvx::ProfileStore profile(session.ProfilePath().string());
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Left", 0), 120);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Bottom", 0), 690);
}

TEST(KorvexProgram, PlacementOffTheScreen_RestartsOnTheScreen)
{
    KorvexSession session;
    REQUIRE_DISPLAY(session);
    session.WriteProfile(std::string(kReturningUser) +
                         "[Windows\\Main]\n\"Left\"=int:5000\n\"Top\"=int:100\n\"Right\"=int:5600\n"
                         "\"Bottom\"=int:500\n");
    const ProgramRun run = ShowAndClose(session);
    ASSERT_TRUE(run.geometry);
    EXPECT_EQ(run.geometry->x + run.geometry->width, KorvexSession::kScreenWidth);
    EXPECT_EQ(run.geometry->width, 600);
    const kvx::ProfileStore profile(session.ProfilePath().string());
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Left", 0), KorvexSession::kScreenWidth - 600);
}

TEST(KorvexProgram, MovieOnTheCommandLine_FillsTheResourceTree)
{
    KorvexSession session;
    REQUIRE_DISPLAY(session);
    // Sprites, shapes, frame and init actions.
    const auto movie = std::filesystem::canonical(test::FixturesDir() / "swf" / "dojox__storage_dialog.swf");
    ASSERT_TRUE(std::filesystem::exists(movie));
    session.WriteProfile(std::string(kReturningUser) + "[Options\\General]\n\"Browse Without Parsing\"=int:0\n");
    session.Start({movie.string()});
    EXPECT_TRUE(session.WaitForMainWindow()) << session.Output();
    EXPECT_TRUE(session.Screenshot("korvex-resource-tree.png"));
    EXPECT_EQ(session.Close(), 0);
    const std::string output = session.Output();
    EXPECT_EQ(output.find("ERROR: "), std::string::npos) << output;

    // Parsed in full: the movie joined the recent files.
    const kvx::ProfileStore profile(session.ProfilePath().string());
    EXPECT_EQ(profile.GetString("Options\\General", "Last Load File"), movie.string());
    EXPECT_EQ(profile.GetString("Recent File List", "File1"), movie.string());
}

TEST(KorvexProgram, FlaSwitch_EndsWithoutAWindowOrADisplay)
{
    test::ScratchDir scratch;
    for (const char* flag : {"-fla", "/fla"}) {
        test::ChildProcess korvex(KORVEX_PROGRAM, {flag, "movie.swf"}, {{"DISPLAY", ""}}, scratch / "out");
        EXPECT_EQ(korvex.WaitFor(std::chrono::seconds(60)), 1) << flag;
        const std::string output = test::ReadText(scratch / "out");
        EXPECT_NE(output.find("korvex: movie.swf: converting a movie to FLA is not available"), std::string::npos)
            << output;
    }
}

} // namespace
