// Real pointer and key events for window tests, and screenshots kept in the
// build's artifacts.
#pragma once

#include <cstdint>
#include <string>
#include <wx/gdicmn.h>

class wxImage;
class wxWindow;

namespace kvx {

namespace test {

// Handles waiting events, in rounds that each bring in what the X server made
// of the input simulated so far.
void PumpEvents(int rounds = 20);
// Waits until a press at `pressAt` (screen coordinates) would not make a
// double click with the last release noted (by these helpers, or by
// NoteMouseRelease after a simulator's own, where the pointer is then). A
// press farther from it than the double-click distance never waits.
void KeepApartFromLastClick(const wxPoint& pressAt);
void NoteMouseRelease();
// Moves the pointer to the point (client coordinates of the window) and
// clicks there with the left button, once or twice. The click never comes so
// soon after the last one noted that the two would make a double click.
void ClickAt(wxWindow& window, const wxPoint& point, bool twice = false);
// Moves the pointer to the point and clicks there with the right button.
void RightClickAt(wxWindow& window, const wxPoint& point);
// Presses the left button at `from` (no sooner after the last click noted
// than a click), moves to `to` and releases it there.
void DragFromTo(wxWindow& window, const wxPoint& from, const wxPoint& to);
// Presses a key (a wx key code, or a character) while the window has the focus.
void PressKey(wxWindow& window, int keyCode);
// A picture of the whole screen, kept as build/<preset>/artifacts/<name>.
bool SaveScreenshot(const std::string& name);
// Redraws the window's top-level window and lets GTK, which paints on its
// frame clock, put what is pending on the screen.
void WaitUntilDrawn(wxWindow& window);
// The window's picture on the screen, once drawn (WaitUntilDrawn); not
// IsOk() when the screen cannot be read.
wxImage ScreenPictureOf(wxWindow& window);
// The window's pixels on the screen that have the colour (0xRRGGBB), once
// drawn (WaitUntilDrawn); -1 when the screen cannot be read.
int ScreenPixelsOf(wxWindow& window, uint32_t rgb);

} // namespace test

} // namespace kvx
