// Runs the built korvex program on an X display of its own (a private Xvfb),
// in a scratch home and data folder, and looks at it from outside.
#pragma once

#include "support/child_process.h"
#include "support/fixtures.h"
#include "support/private_display.h"
#include "support/screen_picture.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

namespace test {

using WindowGeometry = ScreenArea;

// A top-level window of the program that is on the screen.
struct ShownWindow {
    std::string id;
    std::string name;
    WindowGeometry geometry;
};

// The program's own windows are titled "Korvex", the main window
// "movie.swf - Korvex" (with a "*" before it while changes wait) once a movie is open.
bool IsKorvexWindowTitle(const std::string& name);

class KorvexSession {
public:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 800;

    enum class Desktop {
        Bare,           // Xvfb alone: windows go where they ask
        WindowManager,  // openbox places, frames and maximises them
    };

    explicit KorvexSession(Desktop desktop = Desktop::Bare);
    ~KorvexSession();

    bool HasDisplay() const { return !display_.Name().empty(); }
    bool HasWindowManager() const { return windowManager_ != nullptr; }
    // Adds a variable to the program's environment.
    void SetEnvironment(const std::string& name, const std::string& value) { extraEnvironment_.emplace_back(name, value); }
    // Puts the program's splash picture into the data folder.
    void UseSplash() const;
    // Runs xdotool on the display (real pointer and key events); true when it succeeded.
    bool Xdotool(const std::vector<std::string>& args) const;
    // The program's top-level windows on the screen.
    std::vector<ShownWindow> ShownWindows() const;
    // What xprop says of a property of a window.
    std::string WindowProperty(const std::string& id, const std::string& property) const;
    const std::filesystem::path& DataFolder() const { return data_; }
    const std::filesystem::path& HomeFolder() const { return home_; }
    // ":<n>" of the session's display.
    const std::string& DisplayName() const { return display_.Name(); }
    std::filesystem::path ProfilePath() const;
    // Writes the profile file the program will read.
    void WriteProfile(const std::string& text) const;

    // The runtime folder of this session alone, where the running program
    // listens for hand-overs.
    std::filesystem::path RuntimeFolder() const { return home_ / "run"; }
    // Runs another korvex in the same session, as another user when given a
    // user id, and answers its exit status; AgainOutput() is what it wrote.
    std::optional<int> RunAgain(const std::vector<std::string>& args, const std::string& asUserId = {});
    std::string AgainOutput() const;

    // Starts korvex; then waits until its main window is on the screen and
    // has stopped changing.
    void Start(const std::vector<std::string>& args = {});
    bool WaitForMainWindow();
    // Waits until the screen stops changing.
    bool WaitForStillScreen() const;
    std::optional<WindowGeometry> MainWindowGeometry() const;
    // A picture of the whole screen, kept as a test artefact.
    bool Screenshot(const std::string& artefactName) const;
    // The part of the screen in `area`, now.
    std::optional<ScreenPicture> Picture(const ScreenArea& area) const;
    // Asks the program to close as a desktop session would, and waits for its
    // exit status.
    std::optional<int> Close();
    // The exit status once the program ends by itself; nothing after `timeout`.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    // The process id of the program started, and of the process that shows
    // the main window (which may be another one the program started).
    pid_t ProgramPid() const;
    std::optional<pid_t> MainWindowPid() const;
    // What the program wrote to standard output and error.
    std::string Output() const;

private:
    void StartWindowManager();
    std::vector<std::pair<std::string, std::string>> Environment() const;
    std::string ScreenDigest() const;

    PrivateDisplay display_;
    ScratchDir scratch_;
    std::unique_ptr<ChildProcess> windowManager_;
    std::vector<std::pair<std::string, std::string>> extraEnvironment_;
    std::filesystem::path home_;
    std::filesystem::path data_;
    std::unique_ptr<ChildProcess> korvex_;
};

} // namespace test

} // namespace kvx
