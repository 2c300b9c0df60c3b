// The single-movie exports as a user runs them: the key, the export dialog's
// OK, then the progress window, while a window manager's pings go on.
#include "korvex_session.h"

#include "support/movie_kit/movie_kit.h"
#include "support/swf_fixture_builder.h"
#include "support/window_ping_probe.h"
#include "web/flex/flex_movies.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::KorvexSession;

// Enough shapes, or classes, that the export lasts seconds in the test build.
constexpr int kShapes = 6000;
constexpr int kClasses = 3000;
constexpr char kProgressTitle[] = "Korvex";
// The window's own work stays under a quarter of a second; this debug build
// on a loaded machine is given a second before the test calls it hung.
constexpr auto kLongestStill = 1000ms;

struct ExportCase {
    const char* label;
    const char* key;
    const char* dialogTitle;
    // The file the export writes, below the home folder.
    fs::path written;
    // The movie "movies/<name>.swf" the export is given.
    const char* name;
    std::vector<uint8_t> (*movie)();
};

std::vector<uint8_t> ShapesMovie() { return test::kit::ManyRectangles(kShapes); }

// Built by Flex: an application and many MXML components.
std::vector<uint8_t> FlexApplicationMovie()
{
    std::vector<test::flex::ClassSpec> classes{test::flex::ClassSpec{"", "Main"}};
    for (int i = 0; i < kClasses; ++i) classes.push_back(test::flex::Component("Panel" + std::to_string(i)));
    test::SwfFixtureBuilder movie;
    movie.Tag(69, {8, 0, 0, 0}).Tag(41, test::ByteVector(26, 0)).Tag(72, test::flex::FlexBlock(classes));
    return movie.ShowFrame().End().Fws();
}

// The files below the home folder, but for the program's settings and state.
std::set<fs::path> UserFiles(const fs::path& home)
{
    std::set<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(home, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_directory() && it->path().filename().string().starts_with(".")) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.insert(fs::relative(it->path(), home));
    }
    return files;
}

std::optional<test::ShownWindow> FindWindow(const KorvexSession& session, const std::string& title)
{
    for (const test::ShownWindow& window : session.ShownWindows())
        if (window.name == title) return window;
    return std::nullopt;
}

bool WaitForWindow(const KorvexSession& session, const std::string& title, bool shown,
                   std::chrono::milliseconds timeout = 120s)
{
    return test::WaitUntil([&] { return FindWindow(session, title).has_value() == shown; }, timeout);
}

class KorvexExport : public ::testing::TestWithParam<ExportCase> {
protected:
    void SetUp() override
    {
        if (!session.HasDisplay() || !session.HasWindowManager()) GTEST_SKIP() << "no Xvfb or window manager";
        const ExportCase& c = GetParam();
        movie = session.HomeFolder() / "movies" / (std::string(c.name) + ".swf");
        fs::create_directories(movie.parent_path());
        const std::vector<uint8_t> bytes = c.movie();
        std::ofstream(movie, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        session.WriteProfile("[AppRun]\n\"NoFirst-Run\"=int:1\n[Options\\General]\n\"Browse Without Parsing\"=int:0\n");
        session.Start({movie.string()});
        ASSERT_TRUE(session.WaitForMainWindow()) << session.Output();
        const std::string title = std::string(c.name) + ".swf - Korvex";
        ASSERT_TRUE(WaitForWindow(session, title, true)) << session.Output();
        mainWindow = FindWindow(session, title)->id;
    }

    // Opens the export dialog with the case's key and starts the export with
    // its OK; the probe pings the main window from then on.
    std::unique_ptr<test::WindowPingProbe> StartExport(const ExportCase& c)
    {
        // A key pressed while the window is disabled for the movie's parse
        // is lost: pressed again until the dialog comes.
        bool opened = false;
        for (int i = 0; i < 10 && !opened; ++i) {
            EXPECT_TRUE(session.Xdotool({"windowactivate", "--sync", mainWindow, "key", c.key}));
            opened = WaitForWindow(session, c.dialogTitle, true, 10s);
        }
        EXPECT_TRUE(opened) << c.key;
        auto probe = std::make_unique<test::WindowPingProbe>(session.DisplayName(), mainWindow);
        EXPECT_TRUE(probe->Started());
        EXPECT_TRUE(session.Xdotool({"key", "Return"}));
        EXPECT_TRUE(WaitForWindow(session, kProgressTitle, true)) << c.key;
        return probe;
    }

    KorvexSession session{KorvexSession::Desktop::WindowManager};
    fs::path movie;
    std::string mainWindow;
};

TEST_P(KorvexExport, RunsBehindAMovingProgressWindow_TheWindowAnswers_AndCancelLeavesNoFile)
{
    const ExportCase& c = GetParam();
    const std::string name = c.label;

    // Cancelled with Escape: the progress window goes, and no file is left.
    const std::set<fs::path> before = UserFiles(session.HomeFolder());
    auto probe = StartExport(c);
    EXPECT_TRUE(session.Screenshot("export-" + name + "-progress.png"));
    EXPECT_TRUE(session.Xdotool({"key", "Escape"}));
    EXPECT_TRUE(WaitForWindow(session, kProgressTitle, false));
    probe->Stop();
    EXPECT_LT(probe->LongestWait(), kLongestStill) << c.key << " cancelled";
    EXPECT_GT(probe->Answered(), 0);
    EXPECT_TRUE(WaitForWindow(session, c.dialogTitle, false));
    EXPECT_EQ(UserFiles(session.HomeFolder()), before) << c.key;

    // Run to its end: the bar moves while the window keeps answering.
    probe = StartExport(c);
    EXPECT_TRUE(WaitForWindow(session, kProgressTitle, false));
    probe->Stop();
    EXPECT_LT(probe->LongestWait(), kLongestStill) << c.key;
    EXPECT_TRUE(fs::exists(session.HomeFolder() / c.written)) << c.written;
    // The message that says so, then the export dialog, close.
    EXPECT_TRUE(session.WaitForStillScreen());
    EXPECT_TRUE(session.Screenshot("export-" + name + "-done.png"));
    EXPECT_TRUE(session.Xdotool({"key", "Escape"}));
    EXPECT_TRUE(WaitForWindow(session, c.dialogTitle, false));

    EXPECT_EQ(session.Close(), 0);
    EXPECT_EQ(session.Output().find("ERROR: "), std::string::npos) << session.Output();
}

INSTANTIATE_TEST_SUITE_P(Keys, KorvexExport,
                         ::testing::Values(ExportCase{"F4", "F4", "Export FLA/FLEX", "shapes/~shapes.fla", "shapes", ShapesMovie},
                                           ExportCase{"F4Flex", "F4", "Export FLA/FLEX", "flexapp/~flexapp/src/Main.mxml",
                                                      "flexapp", FlexApplicationMovie},
                                           ExportCase{"F7", "F7", "Export HTML5", "shapes/shapes.html", "shapes", ShapesMovie}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace

} // namespace kvx
