// Long work of the window thread moved to a worker thread behind the modal
// progress window: the windows keep answering and repainting while it runs,
// the bar follows the work's reports, and Cancel or Escape ask the work to
// stop. The window stays until the work has ended, so nothing the work uses
// goes while it runs, and the caller carries on with its result on the
// window thread.
#pragma once

#include <atomic>
#include <functional>

class wxString;
class wxWindow;

namespace kvx {

// (stage, value): stage 0 opens the display with the range in value, 1 sets
// the position, 2 closes it. Callable from the worker thread.
using StageProgress = std::function<void(int stage, int value)>;

// Runs `work` on a worker thread while a modal progress window over
// `parent` shows `text` and the positions the work reports. Cancel and
// Escape set `cancel`, which the work reads. An exception of the work is
// thrown again here. Afterwards the memory the work freed goes back to the
// system.
void RunWithProgressWindow(wxWindow* parent, const wxString& text, std::atomic<bool>& cancel,
                           const std::function<void(const StageProgress& progress)>& work);

} // namespace kvx
