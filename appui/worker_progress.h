// Work that can take long runs on a worker thread while the window thread
// keeps answering. Work that ends within a moment shows nothing; longer work
// shows the progress window (a text, a moving bar and Cancel) until it ends.
#pragma once

#include <atomic>
#include <functional>
#include <wx/string.h>

class wxWindow;

namespace kvx {

// Written by the work from its thread, read by the window thread.
struct WorkerProgress {
    std::atomic<int> range{0};
    std::atomic<int> position{0};

    // A report of the work (stage, value): stage 0 starts a range of value
    // at position 0, 1 sets the position, 2 (the end) changes nothing.
    void Report(int stage, int value);
};

struct WorkerRun {
    wxWindow* parent = nullptr;
    wxString text;
    // Runs on the worker; its answer is the run's.
    std::function<bool()> work;
    // Runs on the window thread when the user cancels: asks the work to stop soon.
    std::function<void()> cancel;
    const WorkerProgress* progress = nullptr;
    // Runs on the window thread at each look at the progress (range, position).
    std::function<void(int, int)> tick;
    // The window shows at once, not only after a moment.
    bool showAtOnce = false;
    // Cancel only asks: the window says so and stays until the work has ended,
    // so nothing the work uses goes while it runs.
    bool keepOpenOnCancel = false;
};

// Returns when the work has ended, with its answer (an exception of the work
// is thrown again here); true in `cancelled` when the user cancelled.
// Afterwards the memory the work freed goes back to the system.
bool RunOnWorker(const WorkerRun& run, bool* cancelled = nullptr);

} // namespace kvx
