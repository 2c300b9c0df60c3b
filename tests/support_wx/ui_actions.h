// Real pointer and key events for window tests, and screenshots kept in the
// build's artifacts.
#pragma once

#include <string>
#include <wx/gdicmn.h>

class wxWindow;

namespace test {

// Handles waiting events for a while, so that the X server's answers arrive.
void PumpEvents(int rounds = 20);
// Moves the pointer to the point (client coordinates of the window) and
// clicks there with the left button, once or twice.
void ClickAt(wxWindow& window, const wxPoint& point, bool twice = false);
// Presses the left button at `from`, moves to `to` and releases it there.
void DragFromTo(wxWindow& window, const wxPoint& from, const wxPoint& to);
// Presses a key (a wx key code, or a character) while the window has the focus.
void PressKey(wxWindow& window, int keyCode);
// A picture of the whole screen, kept as build/<preset>/artifacts/<name>.
bool SaveScreenshot(const std::string& name);

} // namespace test
