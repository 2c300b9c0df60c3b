/*
 * Runs the program as a separate process and judges it from outside, by its windows, output, exit
 * status and the profile it leaves. The window tests make a KorvexSession, skip if the desktop
 * they need is absent, write any profile before Start, wait for the main window, act on it with
 * Xdotool, and read the saved profile once the program has ended. The conversion tests use no
 * session: they start a ChildProcess with an empty DISPLAY and look at the files and text it
 * leaves in a scratch folder.
 */
#include "korvex_session.h"

#include "appcore/handover_socket.h"
#include "appcore/history_records.h"
#include "appcore/profile_store.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace kvx {

namespace {

using test::KorvexSession;

// Carries the flag that a first run leaves behind, so a session that starts with it is not a first
// run. It ends in a newline so that further sections can be appended directly.
constexpr char kReturningUser[] = "[AppRun]\n\"NoFirst-Run\"=int:1\n";

// Runs the program until its window is up, then closes it; the output and the
// profile it left tell the rest.
struct ProgramRun {
    // Empty when no main window could be measured, so callers assert it before reading it.
    std::optional<test::WindowGeometry> geometry;
    // Compared with 0 as an optional: having no status at all fails that check too.
    std::optional<int> exitStatus;
    std::string output;
};

// Uses EXPECT and not ASSERT, because a failing ASSERT returns without a value and this function
// has to return a ProgramRun. A failed start therefore still reaches Close, and the caller gets
// whatever was gathered.
ProgramRun ShowAndClose(KorvexSession& session, const std::string& screenshot = {})
{
    ProgramRun run;
    session.Start();
    EXPECT_TRUE(session.WaitForMainWindow()) << session.Output();
    // Measured while the window is still up; after Close there is nothing left to measure.
    run.geometry = session.MainWindowGeometry();
    if (!screenshot.empty()) {
        EXPECT_TRUE(session.Screenshot(screenshot));
    }
    run.exitStatus = session.Close();
    // Read after Close, so that it includes the lines printed during exit and any sanitizer report
    // made at the very end.
    run.output = session.Output();
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR: "), std::string::npos) << run.output;  // sanitizers
    return run;
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper function it
// would leave only the helper, and the test would run on without a display. The do-while makes it
// a single statement.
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
    // The right edge at screen width - 100 less the left edge at 50 leaves a width of screen width
    // - 150.
    EXPECT_EQ(run.geometry->width, KorvexSession::kScreenWidth - 150);
    EXPECT_EQ(run.geometry->height, KorvexSession::kScreenHeight - 150);

    const kvx::ProfileStore profile(session.ProfilePath().string());
    // The fallback 0 differs from each number expected here, so a key that was never saved fails
    // the check.
    EXPECT_EQ(profile.GetInt("AppRun", "NoFirst-Run", 0), 1);
    EXPECT_EQ(profile.GetInt("Workspace", "ApplicationLook", 0), 776);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "showCmd", 0), 1);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Left", 0), 50);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Top", 0), 50);
    // Right and Bottom are stored as edges and not as sizes: 50 + (screen width - 150) gives
    // screen width - 100.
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
    const char* order[] = {"FLA export settings", "first-run flag",   "developer test dialog", "history records",
                           "start-up options", "language manager",      "code formatter",   "profile"};
    size_t at = 0;
    for (const char* step : order) {
        // Searching from the previous match onwards makes this a check of order: a step printed
        // too early lies before at and is not found. The newline in the pattern keeps a step from
        // matching a longer name that begins the same way.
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
    // Exact values, since this session asks for no window manager; the test that has one allows
    // for its frame.
    EXPECT_EQ(run.geometry->x, 120);
    EXPECT_EQ(run.geometry->y, 90);
    // The size follows from the stored edges: 920 - 120 = 800 wide and 690 - 90 = 600 high.
    EXPECT_EQ(run.geometry->width, 800);
    EXPECT_EQ(run.geometry->height, 600);
    const kvx::ProfileStore profile(session.ProfilePath().string());
    // The same edges are written back, so the window does not creep from one run to the next.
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
    // The stored rectangle is 5600 - 5000 = 600 wide and lies beyond the right edge. It keeps its
    // width and moves left until its right edge meets the edge of the screen.
    EXPECT_EQ(run.geometry->x + run.geometry->width, KorvexSession::kScreenWidth);
    EXPECT_EQ(run.geometry->width, 600);
    const kvx::ProfileStore profile(session.ProfilePath().string());
    // The corrected position is what gets saved, not the 5000 that was read.
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Left", 0), KorvexSession::kScreenWidth - 600);
}

// For sessions made with Desktop::WindowManager. The display is checked first, and its skip
// already leaves the test, so the second question is asked only when there is a display.
#define REQUIRE_WINDOW_MANAGER(session)                                            \
    do {                                                                           \
        REQUIRE_DISPLAY(session);                                                  \
        if (!(session).HasWindowManager()) GTEST_SKIP() << "no window manager"; \
    } while (false)

// Starts with its own section header, so it can follow kReturningUser. ExpectPlacedRectangle
// repeats these four edges; change both together.
constexpr char kPlacedWindow[] =
    "[Windows\\Main]\n\"showCmd\"=int:1\n\"Left\"=int:120\n\"Top\"=int:90\n\"Right\"=int:920\n\"Bottom\"=int:690\n";

// Checks that the normal rectangle survived, whatever state the window was closed in: showCmd is 1
// for a normal window and 3 for a maximised one, while the edges stay those of kPlacedWindow. Call
// it only after Close, when the profile has been written.
void ExpectPlacedRectangle(const KorvexSession& session, int showCmd)
{
    const kvx::ProfileStore profile(session.ProfilePath().string());
    EXPECT_EQ(profile.GetInt("Windows\\Main", "showCmd", 0), showCmd);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Left", 0), 120);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Top", 0), 90);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Right", 0), 920);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Bottom", 0), 690);
}

// Goes by the width alone, because a title bar may take some of the height. A window that cannot
// be measured counts as not maximised.
bool IsMaximised(const KorvexSession& session)
{
    const auto geometry = session.MainWindowGeometry();
    return geometry && geometry->width == KorvexSession::kScreenWidth;
}

TEST(KorvexProgram, UnderAWindowManager_ThePlacementComesBack_AndAMaximisedCloseKeepsTheNormalRectangle)
{
    KorvexSession session(KorvexSession::Desktop::WindowManager);
    REQUIRE_WINDOW_MANAGER(session);
    session.WriteProfile(std::string(kReturningUser) + kPlacedWindow);
    session.Start();
    ASSERT_TRUE(session.WaitForMainWindow()) << session.Output();
    const auto placed = session.MainWindowGeometry();
    ASSERT_TRUE(placed);
    // The client area sits inside the window manager's frame at 120, 90.
    EXPECT_GE(placed->x, 120);
    // The frame may move the client area by up to 9 pixels to the right and, with the title bar,
    // up to 39 down; its width may lose up to 19 of the 800.
    EXPECT_LT(placed->x, 130);
    EXPECT_GE(placed->y, 90);
    EXPECT_LT(placed->y, 130);
    EXPECT_LE(placed->width, 800);
    EXPECT_GT(placed->width, 780);

    // A double click on the title bar maximises, as the user would.
    const std::string x = std::to_string(placed->x + 200);
    // The measured y is the top of the client area, so 8 pixels above it is a point on the title
    // bar.
    const std::string y = std::to_string(placed->y - 8);
    ASSERT_TRUE(session.Xdotool({"mousemove", x, y, "click", "--repeat", "2", "--delay", "80", "1"}));
    // The window manager maximises in its own time. Closing before it has done so could save the
    // normal state, and the 3 expected below would be missing.
    EXPECT_TRUE(test::WaitUntil([&] { return IsMaximised(session); }, std::chrono::seconds(30)));
    EXPECT_EQ(session.Close(), 0);
    ExpectPlacedRectangle(session, 3);

    // It starts maximised, and closes keeping the same normal rectangle.
    session.Start();
    ASSERT_TRUE(session.WaitForMainWindow()) << session.Output();
    // The profile was not rewritten between the two runs, so this state comes from what the first
    // close saved.
    EXPECT_TRUE(IsMaximised(session));
    EXPECT_TRUE(session.Screenshot("korvex-maximised.png"));
    EXPECT_EQ(session.Close(), 0);
    ExpectPlacedRectangle(session, 3);
    const std::string output = session.Output();
    EXPECT_EQ(output.find("CRITICAL"), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR: "), std::string::npos) << output;
}

TEST(KorvexProgram, ARaiseHandedOver_BringsAMinimisedWindowBack)
{
    KorvexSession session(KorvexSession::Desktop::WindowManager);
    REQUIRE_WINDOW_MANAGER(session);
    session.WriteProfile(kReturningUser);
    session.Start();
    ASSERT_TRUE(session.WaitForMainWindow()) << session.Output();
    // The pattern takes a title that is just Korvex or ends in " - Korvex", as it does with a
    // movie open. In xdotool, %@ stands for all the windows the search found.
    ASSERT_TRUE(session.Xdotool({"search", "--onlyvisible", "--name", "(^| - )Korvex$", "windowminimize", "%@"}));
    // A minimised window has no geometry here. Waiting for that makes sure the Raise has something
    // to undo.
    ASSERT_TRUE(test::WaitUntil([&] { return !session.MainWindowGeometry(); }, std::chrono::seconds(30)));

    const std::string sockets = (session.RuntimeFolder() / "korvex").string();
    // Sent from the test process itself, with no second program started. The result is 1 when the
    // message was taken and 0 when it was refused.
    EXPECT_EQ(kvx::SendHandover(sockets, kvx::HandoverKind::Raise, ""), 1);
    EXPECT_TRUE(test::WaitUntil([&] { return session.MainWindowGeometry().has_value(); }, std::chrono::seconds(30)));
    // A path too long is refused, and the program goes on answering.
    EXPECT_EQ(kvx::SendHandover(sockets, kvx::HandoverKind::OpenFile, "/" + std::string(5000, 'a')), 0);
    EXPECT_EQ(kvx::SendHandover(sockets, kvx::HandoverKind::Raise, ""), 1);
    EXPECT_EQ(session.Close(), 0);
    EXPECT_EQ(session.Output().find("ERROR: "), std::string::npos) << session.Output();
}

TEST(KorvexProgram, StartupFileThatFails_ShowsItsMessageAboveTheSplash_AndSigtermStillEndsTheProgram)
{
    KorvexSession session(KorvexSession::Desktop::WindowManager);
    REQUIRE_WINDOW_MANAGER(session);
    session.UseSplash();
    const auto lzma = std::filesystem::canonical(test::FixturesDir() / "swf" / "fileapi__FileAPI.flash.camera.swf");
    // The file that cannot be opened is stored as the last one loaded, so the program meets it
    // during start-up, without a command line argument.
    session.WriteProfile(std::string(kReturningUser) + "[Options\\General]\n\"Last Load File\"=\"" + lzma.string() +
                         "\"\n");
    session.Start();
    ASSERT_TRUE(session.WaitForMainWindow()) << session.Output();
    EXPECT_TRUE(session.Screenshot("korvex-startup-message.png"));
    // The main window and the message box are on the screen, the splash
    // (a window without a title) is not.
    std::vector<test::ShownWindow> shown;
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            // Kept outside the lambda, so the checks below work on the same list that met the
            // count and not on a later one.
            shown = session.ShownWindows();
            return shown.size() == 2;
        },
        std::chrono::seconds(30)));
    for (const test::ShownWindow& window : shown) EXPECT_TRUE(test::IsKorvexWindowTitle(window.name)) << window.name;
    // The message box is a dialog: it cannot be maximised, and it asks for
    // no minimise or maximise button (the window manager may still draw them).
    int dialogs = 0;
    for (const test::ShownWindow& window : shown) {
        if (session.WindowProperty(window.id, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG") ==
            std::string::npos)
            continue;  // the main window
        ++dialogs;
        // One search covers both directions, since the property names MAXIMIZE_HORZ and
        // MAXIMIZE_VERT separately.
        EXPECT_EQ(session.WindowProperty(window.id, "_NET_WM_ALLOWED_ACTIONS").find("MAXIMIZE"), std::string::npos);
        const std::string hints = session.WindowProperty(window.id, "_MOTIF_WM_HINTS");
        // The functions are the second number after the equals sign, and base 0 lets stoul read
        // the 0x form. With "= 0x3, 0x24, ..." the value is 0x24, and 0x24 & 0x18 is 0, which
        // passes; 0x2c would leave 8, the minimise function, and fail.
        const size_t equals = hints.find('=');
        // Has to stop the test: without an equals sign the number below would be cut from the
        // wrong place, and stoul could throw.
        ASSERT_NE(equals, std::string::npos) << hints;
        // flags, functions, decorations: no minimise (8) or maximise (16) function.
        const unsigned long functions = std::stoul(hints.substr(hints.find(',', equals) + 1), nullptr, 0);
        EXPECT_EQ(functions & 0x18, 0u) << hints;
    }
    // Without this count the loop would also pass if it had skipped both windows as not being
    // dialogs.
    EXPECT_EQ(dialogs, 1);

    // The box is still up: the program ends all the same, and will not try
    // the file again.
    EXPECT_EQ(session.Close(), 0);
    const kvx::ProfileStore profile(session.ProfilePath().string());
    EXPECT_EQ(profile.GetString("Options\\General", "Last Load File", "x"), "");
    EXPECT_EQ(profile.GetInt("Windows\\Main", "showCmd", 0), 1);
}

// The share of a picture that nothing has drawn: black, as the bare
// display shows through a window before its first drawing.
double UndrawnShare(const test::ScreenPicture& picture)
{
    size_t black = 0;
    // Steps through whole pixels of three bytes; the bound i + 2 leaves out an incomplete pixel at
    // the end. Only pure black counts, so a very dark grey is taken as drawn.
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        black += picture.rgb[i] == 0 && picture.rgb[i + 1] == 0 && picture.rgb[i + 2] == 0;
    // The size counts bytes and black counts pixels, hence the factor 3: 10 black pixels out of
    // 100 give 10 * 3 / 300 = 0.1. An empty picture gives 0, which would read as fully drawn, so
    // the caller passes over empty pictures first.
    return picture.rgb.empty() ? 0 : double(black) * 3 / double(picture.rgb.size());
}

// Start-up as the user sees it, picture after picture until only the main
// window is left: the splash shows drawn, and no window of the program is
// ever on the screen unpainted.
TEST(KorvexProgram, StartUp_ShowsTheSplashDrawn_AndNeverAnUnpaintedWindow)
{
    KorvexSession session(KorvexSession::Desktop::WindowManager);
    REQUIRE_WINDOW_MANAGER(session);
    session.UseSplash();
    session.Start();
    bool splashDrawn = false;
    bool unpaintedSaved = false;
    int mainAlone = 0;
    // The lambda is run again and again until it returns true, so the expectations in it apply to
    // each sample taken during start-up. What has to outlast one sample is kept in the variables
    // above.
    const bool settled = test::WaitUntil(
        [&] {
            const std::vector<test::ShownWindow> shown = session.ShownWindows();
            for (const test::ShownWindow& window : shown) {
                // A little inside, where a window moved by its frame still is.
                const test::WindowGeometry& g = window.geometry;
                // 8 pixels come off each side, so 16 off each dimension: a window of 400x300 at
                // 100, 100 is sampled as 384x284 at 108, 108.
                const auto picture = session.Picture({g.x + 8, g.y + 8, g.width - 16, g.height - 16});
                // A window can vanish between being listed and being pictured, as the splash does;
                // having no picture is therefore not a failure.
                if (!picture || picture->rgb.empty()) continue;
                const double undrawn = UndrawnShare(*picture);
                EXPECT_LT(undrawn, 0.1) << "\"" << window.name << "\" " << g.width << "x" << g.height;
                // Saves one picture of the first unpainted window as evidence. The flag takes the
                // result of Screenshot, so a failed save is tried again at the next unpainted one.
                if (undrawn >= 0.1 && !unpaintedSaved) unpaintedSaved = session.Screenshot("korvex-startup-unpainted.png");
                // The splash is the window without a title.
                if (window.name.empty() && undrawn < 0.01) splashDrawn = true;
            }
            // Counts samples in a row and falls back to 0 as soon as another window is listed.
            // Three are needed, so a short gap between the splash and whatever follows it does not
            // end the watch early.
            mainAlone = shown.size() == 1 && test::IsKorvexWindowTitle(shown[0].name) ? mainAlone + 1 : 0;
            return mainAlone >= 3;
        },
        std::chrono::seconds(60));
    EXPECT_TRUE(settled) << session.Output();
    EXPECT_TRUE(splashDrawn);
    EXPECT_EQ(session.Close(), 0);
}

TEST(KorvexProgram, FileDialogAndLookChange_WithoutASettingsService_PrintNoWarnings)
{
    KorvexSession session;
    REQUIRE_DISPLAY(session);
    // No bus can be reached at this address, which puts the program in the situation the test is
    // named for. It has to be set before Start, as a process gets its environment when it starts.
    session.SetEnvironment("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    session.Start();
    ASSERT_TRUE(session.WaitForMainWindow()) << session.Output();
    const auto main = session.MainWindowGeometry();
    ASSERT_TRUE(main);
    // Waits for an exact number of windows: 2 means the main window and the file chooser, 1 means
    // the chooser has gone.
    const auto windowCount = [&](size_t count) {
        return test::WaitUntil([&] { return session.ShownWindows().size() == count; }, std::chrono::seconds(30));
    };
    // File > Open, then cancelled: GTK's file chooser stores its state then.
    const std::string x = std::to_string(main->x + main->width / 2);
    const std::string y = std::to_string(main->y + main->height / 2);
    // The pointer is put over the window first, since no window manager was asked for that would
    // give it the keyboard.
    ASSERT_TRUE(session.Xdotool({"mousemove", x, y, "key", "ctrl+o"}));
    ASSERT_TRUE(windowCount(2));
    ASSERT_TRUE(session.Xdotool({"key", "Escape"}));
    ASSERT_TRUE(windowCount(1));
    // View > Application Look > its first look, from the keyboard.
    ASSERT_TRUE(session.Xdotool({"key", "--delay", "300", "alt+v", "Up", "Right", "Return"}));
    EXPECT_TRUE(session.WaitForMainWindow());  // settled after the new look
    EXPECT_EQ(session.Close(), 0);
    const kvx::ProfileStore profile(session.ProfilePath().string());
    // 771 is not the default 776, so the value shows that the keys reached the intended entry.
    EXPECT_EQ(profile.GetInt("Workspace", "ApplicationLook", 0), 771);
    const std::string output = session.Output();
    EXPECT_EQ(output.find("dconf"), std::string::npos) << output;
    EXPECT_EQ(output.find("CRITICAL"), std::string::npos) << output;
}

// Two languages beside English, German with one translated text: the
// explorer pane's caption.
void WriteLanguages(const std::filesystem::path& data)
{
    std::filesystem::create_directories(data / "Languages");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a program is started. It names it.lng too, which is not written; the test only
    // switches to German.
    std::ofstream(data / "Languages" / "Languages.xml")
        << "<languages>"
           "<lang elname=\"English\" ltype=\"en\" langrange=\"0409\" ltransdatas=\"\"/>"
           "<lang elname=\"Deutsch\" ltype=\"de\" langrange=\"0407\" ltransdatas=\"de.lng\"/>"
           "<lang elname=\"Italiano\" ltype=\"it\" langrange=\"0410\" ltransdatas=\"it.lng\"/>"
           "</languages>";
    std::string german;
    // Writes each UTF-16 unit with its low byte first: D, U+0044, becomes the bytes 44 00. There
    // is no byte order mark in front.
    for (char16_t c : std::u16string(u"\"Explorer\"=\"Dateien\"\r\n")) {
        german.push_back(char(c & 0xFF));
        german.push_back(char(c >> 8));
    }
    std::ofstream(data / "Languages" / "de.lng", std::ios::binary) << german;
}

// Waits for a process that is no child of this one to end.
bool AwaitEnd(pid_t pid)
{
    // waitpid reaps the process if it has passed to this test as its subreaper. That matters
    // because a zombie still answers kill with signal 0, so kill alone would wait out the whole
    // minute. Where waitpid does not apply, a failing kill shows that the process is gone.
    return test::WaitUntil([pid] { return waitpid(pid, nullptr, WNOHANG) == pid || kill(pid, 0) != 0; },
                           std::chrono::seconds(60));
}

// View > Languages > Deutsch, and Yes to the restart: the program ends, and
// a new process of it shows the window in German, with the language saved.
TEST(KorvexProgram, AnotherLanguage_YesToTheRestart_EndsAndANewProcessShowsTheWindow)
{
    // The program started again is orphaned when the first one ends; as the
    // subreaper of what it starts this test may wait for it.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    KorvexSession session;
    REQUIRE_DISPLAY(session);
    // The order of the entries matters for the keys below: the menu opens on English, and one Down
    // reaches Deutsch.
    WriteLanguages(session.DataFolder());
    session.WriteProfile(kReturningUser);
    session.Start();
    ASSERT_TRUE(session.WaitForMainWindow()) << session.Output();
    const pid_t first = session.ProgramPid();
    const auto main = session.MainWindowGeometry();
    ASSERT_TRUE(main);
    const std::string x = std::to_string(main->x + main->width / 2);
    const std::string y = std::to_string(main->y + main->height / 2);
    // The last entry of the View menu is the language menu.
    ASSERT_TRUE(session.Xdotool({"mousemove", x, y, "key", "--delay", "300", "alt+v", "Up", "Right", "Down", "Return"}));
    ASSERT_TRUE(test::WaitUntil([&] { return session.ShownWindows().size() == 2; }, std::chrono::seconds(30)));
    EXPECT_TRUE(session.Screenshot("korvex-language-restart-question.png"));
    ASSERT_TRUE(session.Xdotool({"key", "Return"}));
    // Waits and does not call Close, because the program has to end by itself after the answer.
    EXPECT_EQ(session.WaitForExit(std::chrono::seconds(60)), 0) << session.Output();

    std::optional<pid_t> second;
    // The predicate stores the pid as it tests it, so second holds a value once the wait has
    // succeeded. The assertion guards the dereferences that follow.
    ASSERT_TRUE(test::WaitUntil([&] { return (second = session.MainWindowPid()).has_value(); }, std::chrono::seconds(60)));
    EXPECT_NE(*second, first);
    EXPECT_TRUE(session.WaitForStillScreen());
    EXPECT_TRUE(session.Screenshot("korvex-language-restarted.png"));
    const kvx::ProfileStore profile(session.ProfilePath().string());
    EXPECT_EQ(profile.GetString("", "Lang.name"), "Deutsch");
    // The first process has already ended, so the new one is stopped from here; otherwise it would
    // outlive the test.
    kill(*second, SIGTERM);
    EXPECT_TRUE(AwaitEnd(*second));
    EXPECT_EQ(session.Output().find("ERROR: "), std::string::npos) << session.Output();
}

TEST(KorvexProgram, MovieOnTheCommandLine_FillsTheResourceTree)
{
    KorvexSession session;
    REQUIRE_DISPLAY(session);
    // Sprites, shapes, frame and init actions.
    const auto movie = std::filesystem::canonical(test::FixturesDir() / "swf" / "dojox__storage_dialog.swf");
    ASSERT_TRUE(std::filesystem::exists(movie));
    // With this option off the movie is parsed in full, which the check of the recent files relies
    // on.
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
    kvx::ProfileStore stored(session.ProfilePath().string());
    kvx::HISTORY_RECORD::CRecentFilesRecord recent(stored);
    recent.LoadDefault();
    // Guards the next line, as back() on an empty list is undefined. The newest file stands last
    // in the list.
    ASSERT_FALSE(recent.GetRecords().empty());
    EXPECT_EQ(recent.GetRecords().back(), movie.string());
}

TEST(KorvexProgram, ASecondKorvexWithAFile_HandsItToTheRunningOne_AndEnds)
{
    KorvexSession session;
    REQUIRE_DISPLAY(session);
    test::ScratchDir scratch;
    const auto movies = test::CorpusMovies();
    // Two different movies are indexed below, so the test stops here if the corpus holds fewer.
    ASSERT_GE(movies.size(), 2u);
    // The folder gives the Last Folder check at the end a known value.
    std::filesystem::create_directory(scratch / "T");
    const std::string first = (scratch / "T" / "first.swf").string();
    const std::string second = (scratch / "T" / "second.swf").string();
    std::filesystem::copy_file(movies[0], first);
    std::filesystem::copy_file(movies[1], second);
    session.WriteProfile(kReturningUser);
    session.Start({first});
    ASSERT_TRUE(session.WaitForMainWindow()) << session.Output();

    // Another user cannot reach the running program.
    if (geteuid() == 0) {
        // 65534 is nobody.
        EXPECT_EQ(session.RunAgain({"--send-open", second}, "65534"), 1);
        // Reached only as root, since otherwise the test cannot start a process as another user.
        // The message names the file that was not taken.
        EXPECT_NE(session.AgainOutput().find("korvex: no running korvex took " + second), std::string::npos)
            << session.AgainOutput();
    }
    // Exit status 0 with no window of its own to close: this process ends once the running one has
    // taken the file.
    EXPECT_EQ(session.RunAgain({second}), 0);
    EXPECT_TRUE(session.WaitForMainWindow());
    EXPECT_TRUE(session.Screenshot("korvex-handed-over.png"));
    EXPECT_EQ(session.Close(), 0);
    EXPECT_EQ(session.Output().find("ERROR: "), std::string::npos) << session.Output();

    const kvx::ProfileStore profile(session.ProfilePath().string());
    // The session was started with first, so finding second here shows that the running program
    // loaded what it was handed.
    EXPECT_EQ(profile.GetString("Options\\General", "Last Load File"), second);
    EXPECT_EQ(profile.GetString("Explorer Tree", "Last Folder"), (scratch / "T").string());
    // The program's socket went with it.
    EXPECT_TRUE(std::filesystem::is_empty(session.RuntimeFolder() / "korvex"));
}

// A bare file name (the README's example) is taken from the working folder,
// and the document goes beside the movie there.
TEST(KorvexProgram, FlaSwitch_ConvertsWithoutAWindowOrADisplay)
{
    test::ScratchDir scratch;
    const std::string movie = (scratch / "movie.swf").string();
    std::filesystem::copy_file(test::CorpusMovies().at(0), movie);
    for (const char* flag : {"-fla", "/fla"}) {
        for (const std::string& named : {movie, std::string("movie.swf")}) {
            // Four runs share one output name, two flags times two ways to name the movie.
            // Removing the document each time keeps a run from passing on the result of the one
            // before.
            std::filesystem::remove(scratch / "~movie.fla");
            // The last argument is the working folder, against which the bare name movie.swf is
            // resolved.
            test::ChildProcess korvex(KORVEX_PROGRAM, {flag, named}, {{"DISPLAY", ""}}, scratch / "out",
                                      scratch.path());
            const std::string run = std::string(flag) + " " + named;
            EXPECT_EQ(korvex.WaitFor(std::chrono::seconds(120)), 0) << run << test::ReadText(scratch / "out");
            const std::string document = test::ReadText(scratch / "~movie.fla");
            EXPECT_EQ(document.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) << run;
        }
    }
}

// A file cut off converts what there is: a warning line, exit status 0.
TEST(KorvexProgram, FlaSwitchOnAMovieCutShort_WarnsAndConverts)
{
    test::ScratchDir scratch;
    test::SwfFixtureBuilder movie;
    movie.Tag(2, test::Bytes().U16(1).Fill(200, 0x55)).ShowFrame().End();
    const test::ByteVector whole = movie.Fws();
    const std::string cut = (scratch / "cut.swf").string();
    // The cut falls inside the first tag's data: ShowFrame and End take 2 bytes each, so the other
    // 96 of the 100 bytes come off the fill, which keeps 104 of its 200.
    test::WriteFile(cut, test::ByteVector(whole.begin(), whole.end() - 100));
    test::ChildProcess korvex(KORVEX_PROGRAM, {"-fla", cut}, {{"DISPLAY", ""}}, scratch / "out");
    EXPECT_EQ(korvex.WaitFor(std::chrono::seconds(60)), 0) << test::ReadText(scratch / "out");
    const std::string output = test::ReadText(scratch / "out");
    EXPECT_TRUE(output.starts_with("korvex: " + cut + ": warning: the movie is cut short: " +
                                   std::to_string(whole.size() - 100) + " of " + std::to_string(whole.size()) +
                                   " bytes\n"))
        << output;
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch / "~cut.fla"));
}

TEST(KorvexProgram, FlaSwitchWithOtherArguments_IsNoConversion)
{
    test::ScratchDir scratch;
    const std::string a = (scratch / "a.swf").string();
    std::filesystem::copy_file(test::CorpusMovies().at(0), a);
    // The first command differs only in the case of the flag, the second only in having one file
    // too many.
    const std::vector<std::vector<std::string>> commands = {{"-FLA", a}, {"-fla", a, a}};
    for (const auto& args : commands) {
        // Without a display the window can't open: the program ends at once.
        test::ChildProcess korvex(KORVEX_PROGRAM, args, {{"DISPLAY", ""}}, scratch / "out");
        EXPECT_NE(korvex.WaitFor(std::chrono::seconds(60)), 0) << args[0];
        EXPECT_FALSE(std::filesystem::exists(scratch / "~a.fla")) << args[0] << " " << args.size();
    }
}

TEST(KorvexProgram, FlaSwitchOnNoMovie_SaysSoOnOneLine_AndKeepsTheOldDocument)
{
    test::ScratchDir scratch;
    std::filesystem::create_directory(scratch / "m");
    test::WriteFile(scratch / "m" / "notes.txt", {'h', 'i'});
    test::WriteFile(scratch / "m" / "corrupt.swf", {'C', 'W', 'S', 10, 100, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    test::WriteFile(scratch / "m" / "~corrupt.fla", {'O', 'L', 'D'});
    test::WriteFile(scratch / "m" / "camera.swf", {'Z', 'W', 'S', 13, 40, 0, 0, 0, 12, 0, 0, 0, 0x5D, 0, 0, 16, 0, 0, 0});
    const std::string notes = (scratch / "m" / "notes.txt").string();
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {notes, "\"" + notes + "\" is not a valid SWF file.\n"},
        {(scratch / "m" / "corrupt.swf").string(), "The swf file \"corrupt.swf\" is corrupted.\n"},
        // The reason opening it in the window gives.
        {(scratch / "m" / "camera.swf").string(),
         "The swf file \"camera.swf\" is compressed with LZMA, which this version of Korvex does not read.\n"},
    };
    for (const auto& c : cases) {
        test::ChildProcess korvex(KORVEX_PROGRAM, {"-fla", c.path}, {{"DISPLAY", ""}}, scratch / "out");
        EXPECT_EQ(korvex.WaitFor(std::chrono::seconds(60)), 1) << c.path;
        // Compares the whole output, so a second line or a stray warning fails as well.
        EXPECT_EQ(test::ReadText(scratch / "out"), c.message);
    }
    EXPECT_EQ(test::ReadText(scratch / "m" / "~corrupt.fla"), "OLD");
    EXPECT_FALSE(std::filesystem::exists(scratch / "m" / "~notes.fla"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "m" / "~camera.fla"));
}

TEST(KorvexProgram, FlaSwitchOnAFileThatCannotBeRead_SaysSoFirst)
{
    test::ScratchDir scratch;
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(scratch / "gone.swf").string(), "No such file or directory"},
        {scratch.path().string(), "Is a directory"},
    };
    for (const auto& c : cases) {
        // LC_ALL=C keeps the system's error texts in English, which the expected reasons depend
        // on.
        test::ChildProcess korvex(KORVEX_PROGRAM, {"-fla", c.path}, {{"DISPLAY", ""}, {"LC_ALL", "C"}}, scratch / "out");
        EXPECT_EQ(korvex.WaitFor(std::chrono::seconds(60)), 1) << c.path;
        const std::string output = test::ReadText(scratch / "out");
        EXPECT_NE(output.find("korvex: " + c.path + ": " + c.reason + "\n"), std::string::npos) << output;
        // The word is absent when the program gives up before it announces a conversion.
        EXPECT_EQ(output.find("converting"), std::string::npos) << output;
    }
}

} // namespace

} // namespace kvx
