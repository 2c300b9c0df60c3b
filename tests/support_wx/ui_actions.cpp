#include "ui_actions.h"

#include "support/screen_picture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>
// Last: its macros (None, Status, True…) would clash with the headers above.
#include <X11/Xlib.h>

namespace kvx {

namespace test {
namespace {

using Clock = std::chrono::steady_clock;

// When and where (on the screen) a simulated left button last went up. A
// press within the double-click time of it and within the double-click
// distance of it would make a double click of two separate clicks.
Clock::time_point lastRelease;
wxPoint lastReleaseAt;

} // namespace

void KeepApartFromLastClick(const wxPoint& pressAt)
{
    const int distance = std::max({wxSystemSettings::GetMetric(wxSYS_DCLICK_X),
                                   wxSystemSettings::GetMetric(wxSYS_DCLICK_Y), 5});
    if (std::abs(pressAt.x - lastReleaseAt.x) > distance || std::abs(pressAt.y - lastReleaseAt.y) > distance) return;
    const int doubleClickMs = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    const auto apart = std::chrono::milliseconds((doubleClickMs > 0 ? doubleClickMs : 500) + 100);
    while (Clock::now() - lastRelease < apart) PumpEvents(1);
}

void NoteMouseRelease()
{
    lastRelease = Clock::now();
    lastReleaseAt = wxGetMousePosition();
}

void PumpEvents(int rounds)
{
    Display* display = wxGetX11Display();
    for (int i = 0; i < rounds; ++i) {
        // The simulator waits for the server on its own connection after each
        // input; a round trip on ours then brings in the events the server
        // made of it, and of what this program asked before.
        if (display) XSync(display, False);
        wxTheApp->Yield();
        wxMilliSleep(2);
    }
}

void ClickAt(wxWindow& window, const wxPoint& point, bool twice)
{
    // Waits before the move, so that the pointer does not rest on the target
    // long enough for a hover to show.
    KeepApartFromLastClick(window.ClientToScreen(point));
    wxUIActionSimulator mouse;
    mouse.MouseMove(window.ClientToScreen(point));
    PumpEvents(5);
    if (twice) mouse.MouseDblClick();
    else mouse.MouseClick();
    NoteMouseRelease();
    PumpEvents();
}

void RightClickAt(wxWindow& window, const wxPoint& point)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(window.ClientToScreen(point));
    PumpEvents(5);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpEvents();
}

void DragFromTo(wxWindow& window, const wxPoint& from, const wxPoint& to)
{
    KeepApartFromLastClick(window.ClientToScreen(from));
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
    NoteMouseRelease();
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
    return SaveScreenPicture(display, folder / name);
}

void WaitUntilDrawn(wxWindow& window)
{
    wxWindow* top = wxGetTopLevelParent(&window);
    top->Refresh();
    top->Update();
    const wxLongLong until = wxGetLocalTimeMillis() + 400;
    while (wxGetLocalTimeMillis() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

wxImage ScreenPictureOf(wxWindow& window)
{
    WaitUntilDrawn(window);
    const char* display = std::getenv("DISPLAY");
    const wxRect area = window.GetScreenRect();
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / ("korvex-pixels-" + std::to_string(getpid()) + ".ppm");
    if (!display || !SaveScreenPicture(display, shot, ScreenArea{area.x, area.y, area.width, area.height}))
        return wxImage();
    std::ifstream in(shot, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> width >> height >> depth;
    in.get();
    std::vector<char> rgbBytes(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 3);
    in.read(rgbBytes.data(), std::streamsize(rgbBytes.size()));
    std::error_code ec;
    std::filesystem::remove(shot, ec);
    if (magic != "P6" || !in || width <= 0 || height <= 0) return wxImage();
    wxImage picture(width, height, false);
    std::copy(rgbBytes.begin(), rgbBytes.end(), picture.GetData());
    return picture;
}

int ScreenPixelsOf(wxWindow& window, uint32_t rgb)
{
    const wxImage picture = ScreenPictureOf(window);
    if (!picture.IsOk()) return -1;
    const unsigned char* bytes = picture.GetData();
    const size_t size = size_t(picture.GetWidth()) * size_t(picture.GetHeight()) * 3;
    int matching = 0;
    for (size_t i = 0; i < size; i += 3)
        matching += (uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2]) == rgb;
    return matching;
}

} // namespace test

} // namespace kvx
