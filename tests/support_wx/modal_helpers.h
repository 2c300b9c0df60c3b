// Drives modal dialogs from tests: the action runs inside the dialog's own
// event loop, on the dialog that is shown modally at that moment.
#pragma once

#include <functional>
#include <wx/dialog.h>

namespace kvx {

namespace test {

// Queues `action` for the next modal dialog; it waits for the dialog for a
// bounded number of event-loop rounds and fails the test when none comes.
// A progress window is never that dialog: while one is up, its work is
// waited for.
void WhenModalShows(std::function<void(wxDialog& dialog)> action);

// The same for a dialog shown while `above` is still modal (a question
// asked from inside it).
void WhenModalShowsAbove(const wxDialog& above, std::function<void(wxDialog& dialog)> action);

// Presses the button with `id` as a click would.
void ClickButton(wxWindow& dialog, int id);
// Sends Escape to the dialog as a key press would.
void PressEscape(wxWindow& dialog);

} // namespace test

} // namespace kvx
