/*
 * Runs the built program as a child process on a private X display and watches it from outside
 * with xdotool, xwininfo, xprop and screen pictures. The constructor lays out scratch home and
 * data folders, Start launches the program with Environment(), and the waiting methods poll the
 * display until a window or a still picture appears. Each tool writes into a file of the scratch
 * folder, which is read back once the tool has ended. Start has to come before WaitForMainWindow,
 * which uses the child process unchecked; Close and WaitForExit answer nothing without one.
 */
#include "korvex_session.h"

#include "appcore/app_identity.h"
#include "util/path_name.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>
#include <cstdlib>

namespace kvx {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace test {

namespace {

constexpr char kWindowInfo[] = "/usr/bin/xwininfo";
constexpr char kWindowProperties[] = "/usr/bin/xprop";
constexpr char kWindowManager[] = "/usr/bin/openbox";
constexpr char kXdotool[] = "/usr/bin/xdotool";
constexpr char kWindowTitle[] = "Korvex";

} // namespace

// scratch_ is declared before home_ and data_, so its path exists when these two are initialised;
// keep that order in the class.
KorvexSession::KorvexSession(Desktop desktop)
    : display_(kScreenWidth, kScreenHeight), home_(scratch_.path() / "home"), data_(scratch_.path() / "data")
{
    fs::create_directories(home_);
    fs::create_directories(data_);
    // Programs of other sessions running beside must not take this one's hand-overs.
    fs::create_directories(RuntimeFolder());
    // create_directories follows the umask, so the mode is set to 0700 afterwards. Another
    // ordinary user, such as RunAgain can start, then has no access to the folder.
    fs::permissions(RuntimeFolder(), fs::perms::owner_all);
    const auto movies = CorpusMovies();
    // Without corpus movies the data folder stays without an intro, and front() is not asked of an
    // empty list.
    if (!movies.empty()) fs::copy_file(movies.front(), data_ / "Korvex Intro.swf");
    // When openbox is not installed the session goes on bare; HasWindowManager() tells a test
    // which of the two it got.
    if (desktop == Desktop::WindowManager && HasDisplay() && fs::exists(kWindowManager)) StartWindowManager();
}

KorvexSession::~KorvexSession()
{
    // The program is released before the window manager that frames its windows. The scratch
    // folder and the display are declared before both and so outlive them.
    korvex_.reset();
    windowManager_.reset();
}

// openbox is ready once it names itself on the root window.
void KorvexSession::StartWindowManager()
{
    windowManager_ = std::make_unique<ChildProcess>(kWindowManager, std::vector<std::string>{},
                                                    ChildProcess::Environment{{"DISPLAY", display_.Name()},
                                                                              {"HOME", home_.string()}},
                                                    scratch_.path() / "openbox.out");
    const bool ready = WaitUntil(
        [&] {
            ChildProcess prop(kWindowProperties, {"-display", display_.Name(), "-root", "_NET_SUPPORTING_WM_CHECK"}, {},
                              scratch_.path() / "xprop.out");
            // xprop also exits with 0 when the property is missing, so its text must be looked at
            // too.
            return prop.WaitFor(20s) == 0 && ReadText(scratch_.path() / "xprop.out").find("window id") != std::string::npos;
        },
        30s);
    // After a timeout HasWindowManager() must answer false, not promise a manager that did not
    // come up.
    if (!ready) windowManager_.reset();
}

void KorvexSession::UseSplash() const
{
    // Two steps up from the program: /x/bin/korvex gives /x/resources/splash.png.
    const fs::path splash = fs::path(KORVEX_PROGRAM).parent_path().parent_path() / "resources" / "splash.png";
    fs::copy_file(splash, data_ / "splash.png", fs::copy_options::overwrite_existing);
}

std::string KorvexSession::WindowProperty(const std::string& id, const std::string& property) const
{
    ChildProcess prop(kWindowProperties, {"-display", display_.Name(), "-id", id, property}, {},
                      scratch_.path() / "property.out");
    // Empty when xprop fails or takes longer than 20 seconds. A property the window lacks still
    // gives text, namely xprop's remark that it was not found.
    return prop.WaitFor(20s) == 0 ? ReadText(scratch_.path() / "property.out") : std::string();
}

bool KorvexSession::Xdotool(const std::vector<std::string>& args) const
{
    ChildProcess tool(kXdotool, args, {{"DISPLAY", display_.Name()}}, scratch_.path() / "xdotool.out");
    // A timeout gives an empty optional, which does not equal 0 and so counts as failure.
    return tool.WaitFor(20s) == 0;
}

std::vector<ShownWindow> KorvexSession::ShownWindows() const
{
    std::vector<ShownWindow> shown;
    ChildProcess search(kXdotool, {"search", "--onlyvisible", "--classname", "korvex"}, {{"DISPLAY", display_.Name()}},
                        scratch_.path() / "search.out");
    // A window that goes while xdotool looks makes it print an X error
    // instead; the caller polls again. Never hand xwininfo a word that is no
    // window id: it would wait for a click on the window to describe.
    if (search.WaitFor(20s) != 0) return shown;
    std::istringstream ids(ReadText(scratch_.path() / "search.out"));
    for (std::string id; ids >> id;) {
        // xdotool prints decimal ids. Another word discards the windows gathered so far as well,
        // so the caller gets no half-read list.
        if (id.find_first_not_of("0123456789") != std::string::npos) return {};
        ChildProcess info(kWindowInfo, {"-display", display_.Name(), "-id", id}, {}, scratch_.path() / "window.out");
        // The window may have gone since the search; the others still count.
        if (info.WaitFor(20s) != 0) continue;
        const std::string text = ReadText(scratch_.path() / "window.out");
        if (text.find("IsViewable") == std::string::npos) continue;
        // Reads the number behind a label: for "Width: 640" it skips "Width" and the colon, and
        // atoi passes over the blank to 640. A missing label gives -1.
        const auto value = [&text](const std::string& label) {
            const size_t at = text.find(label + ":");
            return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size() + 1);
        };
        // xwininfo: Window id: 0x... "name"
        const size_t open = text.find('"');
        // With quotes at 10 and 17 the name is the 17 - 10 - 1 = 6 characters between them. A
        // window without a name has no quotes and gets an empty one.
        const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        shown.push_back({id, open == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1),
                         {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                          value("Height")}});
    }
    return shown;
}

std::vector<std::pair<std::string, std::string>> KorvexSession::Environment() const
{
    // Built anew for each start, so SetEnvironment affects programs started after it.
    // XDG_CONFIG_HOME must agree with the folder that ProfilePath and WriteProfile use.
    std::vector<std::pair<std::string, std::string>> environment = {{"DISPLAY", display_.Name()},
            {"HOME", home_.string()},
            {"XDG_CONFIG_HOME", (home_ / ".config").string()},
            {"XDG_STATE_HOME", (home_ / ".state").string()},
            {"XDG_DATA_HOME", (home_ / ".data").string()},
            {"XDG_RUNTIME_DIR", RuntimeFolder().string()},
            {"KORVEX_DATA_DIR", data_.string()},
            {"KORVEX_TRACE_EXIT", "1"},
            {"KORVEX_NO_UPDATE_CHECK", "1"},
            {"LC_ALL", "C"},
            {"NO_AT_BRIDGE", "1"}};
    environment.insert(environment.end(), extraEnvironment_.begin(), extraEnvironment_.end());
    return environment;
}

fs::path KorvexSession::ProfilePath() const
{
    const fs::path folder = home_ / ".config" / "Bramwick";
    std::error_code ec;
    // With the error code a missing folder gives an empty loop instead of an exception, and the
    // answer is an empty path.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".ini") return entry.path();
    return {};
}

void KorvexSession::WriteProfile(const std::string& text) const
{
    // The profile is named after the program's title.
    const fs::path folder = home_ / ".config" / "Bramwick";
    fs::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before a following Start.
    std::ofstream(folder / (kvx::SafePathComponent(BuildAppTitle()) + ".ini"), std::ios::binary | std::ios::trunc) << text;
}

void KorvexSession::Start(const std::vector<std::string>& args)
{
    // On a second call the new process is made before the old object is released; use Close()
    // first to have one at a time.
    korvex_ = std::make_unique<ChildProcess>(KORVEX_PROGRAM, args, Environment(), scratch_.path() / "korvex.out");
}

std::optional<int> KorvexSession::RunAgain(const std::vector<std::string>& args, const std::string& asUserId)
{
    std::vector<std::string> command = args;
    std::string program = KORVEX_PROGRAM;
    if (!asUserId.empty()) {
        // For user 1001 and the argument a.swf this runs setpriv --reuid 1001 --regid 1001
        // --clear-groups, then the program, then a.swf. The program's path must end the inserted
        // part, or setpriv would take the arguments for its own.
        command.insert(command.begin(), {"--reuid", asUserId, "--regid", asUserId, "--clear-groups", KORVEX_PROGRAM});
        program = "/usr/bin/setpriv";
    }
    ChildProcess again(program, command, Environment(), scratch_.path() / "again.out");
    return again.WaitFor(std::chrono::seconds(60));
}

std::string KorvexSession::AgainOutput() const { return ReadText(scratch_.path() / "again.out"); }

std::string KorvexSession::ScreenDigest() const
{
    const fs::path shot = scratch_.path() / "poll.ppm";
    // The digest is the whole picture file, so two of them agree only when the pictures match byte
    // for byte. Empty means that no picture could be taken.
    return SaveScreenPicture(display_.Name(), shot) ? ReadText(shot) : std::string();
}

bool KorvexSession::WaitForMainWindow()
{
    // The end of the program also stops the wait, so a failed start is reported at once and not
    // after 60 seconds; the next line tells the two outcomes apart.
    if (!WaitUntil([&] { return MainWindowGeometry().has_value() || !korvex_->Running(); }, 60s)) return false;
    if (!korvex_->Running()) return false;
    return WaitForStillScreen();
}

bool KorvexSession::WaitForStillScreen() const
{
    // Painting follows the mapping: wait until three pictures in a row agree.
    std::string last;
    int same = 0;
    return WaitUntil(
        [&] {
            const std::string now = ScreenDigest();
            // Counts repeats, not pictures: A, B, B, B gives 0, 0, 1, 2 and succeeds at the
            // fourth. A failed picture sets the count back to 0.
            same = !now.empty() && now == last ? same + 1 : 0;
            last = now;
            return same >= 2;
        },
        60s);
}

bool IsKorvexWindowTitle(const std::string& name)
{
    // "movie.swf - Korvex" passes by its ending and "Korvex" as a whole, but "MyKorvex" does not.
    return name == kWindowTitle || name.ends_with(std::string(" - ") + kWindowTitle);
}

std::optional<WindowGeometry> KorvexSession::MainWindowGeometry() const
{
    for (const ShownWindow& window : ShownWindows())
        if (IsKorvexWindowTitle(window.name)) return window.geometry;
    return std::nullopt;
}

bool KorvexSession::Screenshot(const std::string& artefactName) const
{
    fs::create_directories(KORVEX_ARTIFACTS);
    return SaveScreenPicture(display_.Name(), fs::path(KORVEX_ARTIFACTS) / artefactName);
}

std::optional<ScreenPicture> KorvexSession::Picture(const ScreenArea& area) const
{
    return TakeScreenPicture(display_.Name(), area);
}

std::optional<int> KorvexSession::Close()
{
    // An empty answer means either that nothing was started or that the program outlasted the 60
    // seconds.
    if (!korvex_) return std::nullopt;
    korvex_->Signal(SIGTERM);
    return korvex_->WaitFor(60s);
}

std::optional<int> KorvexSession::WaitForExit(std::chrono::milliseconds timeout)
{
    return korvex_ ? korvex_->WaitFor(timeout) : std::nullopt;
}

// Check for -1 before signalling: kill() takes it as every process the caller may reach.
pid_t KorvexSession::ProgramPid() const { return korvex_ ? korvex_->Pid() : -1; }

std::optional<pid_t> KorvexSession::MainWindowPid() const
{
    // The pattern states the rule of IsKorvexWindowTitle as a regular expression; getwindowpid is
    // chained to the window the search found.
    ChildProcess search(kXdotool, {"search", "--onlyvisible", "--name", std::string("(^| - )") + kWindowTitle + "$", "getwindowpid"},
                        {{"DISPLAY", display_.Name()}}, scratch_.path() / "pid.out");
    if (search.WaitFor(20s) != 0) return std::nullopt;
    const std::string text = ReadText(scratch_.path() / "pid.out");
    const int pid = std::atoi(text.c_str());
    // atoi gives 0 for text that does not start with a number, which is no process id here.
    return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

std::string KorvexSession::Output() const { return ReadText(scratch_.path() / "korvex.out"); }

} // namespace test

} // namespace kvx
