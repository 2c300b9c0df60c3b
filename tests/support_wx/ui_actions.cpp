#include "ui_actions.h"

#include "support/child_process.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace test {

void PumpEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield();
    }
}

void ClickAt(wxWindow& window, const wxPoint& point, bool twice)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(window.ClientToScreen(point));
    PumpEvents(5);
    if (twice) mouse.MouseDblClick();
    else mouse.MouseClick();
    PumpEvents();
}

void DragFromTo(wxWindow& window, const wxPoint& from, const wxPoint& to)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(window.ClientToScreen(from));
    PumpEvents(5);
    mouse.MouseDown();
    PumpEvents(5);
    // In steps, as a hand moves.
    for (int step = 1; step <= 5; ++step) {
        mouse.MouseMove(window.ClientToScreen(from + (to - from) * step / 5));
        PumpEvents(3);
    }
    mouse.MouseUp();
    PumpEvents();
}

void PressKey(wxWindow& window, int keyCode)
{
    window.SetFocus();
    PumpEvents(5);
    wxUIActionSimulator keys;
    keys.Char(keyCode);
    PumpEvents();
}

bool SaveScreenshot(const std::string& name)
{
    const char* display = std::getenv("DISPLAY");
    if (!display) return false;
    const std::filesystem::path folder(KORVEX_ARTIFACTS);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    ChildProcess import("/usr/bin/import", {"-display", display, "-window", "root", (folder / name).string()}, {},
                        folder / (name + ".log"));
    return import.WaitFor(std::chrono::seconds(30)) == 0;
}

} // namespace test
