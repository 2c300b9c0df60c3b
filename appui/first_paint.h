// A window's first appearance. Until the toolkit first draws a top-level
// window, the X server fills it with the window's own background, and GTK
// gives its windows none: whatever lay beneath shows through (black on a
// bare display) for as long as the program is busy elsewhere.
#pragma once

class wxColour;
class wxWindow;

// Gives a top-level window, before it is shown, the colour the server
// fills it with until the toolkit draws it. Does nothing where the
// toolkit offers no such colour.
namespace kvx {

void SetFirstPaintColour(wxWindow& topLevel, const wxColour& colour);

// Handles the waiting paint, size and other events that are no input until the
// window has been drawn once, for at most `limitMs`; false when it was not.
bool WaitForFirstPaint(wxWindow& window, int limitMs);

} // namespace kvx
