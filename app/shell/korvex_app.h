// The application object: start-up, the main window, and the orderly release
// of every process-wide object at exit, each saving its settings.
#pragma once

#include "appcore/handover_socket.h"

#include <optional>
#include <string>
#include <wx/app.h>

namespace kvx {

class CTessalyBrowserApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    // The start-up steps; false ends the program at once.
    bool InitInstance();
    // The shut-down steps; they run once, also after a refused start. With
    // KORVEX_TRACE_EXIT=1 each release is written to standard error.
    void ExitInstance();

    // An event handler that runs out of memory ends with a message, not the
    // program.
    void HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const override;

private:
    static void OnTerminate(int signal);
    void OnIdle(wxIdleEvent& event);

    std::optional<std::string> commandLinePath_;
    // Takes the paths other programs hand over.
    kvx::HandoverServer handover_;
    bool started_ = false;
    bool terminating_ = false;
    bool exited_ = false;
};

} // namespace kvx
