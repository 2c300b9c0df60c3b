#include "app/shell/handover_listener.h"

#include "app/shell/main_frame.h"

#include <wx/app.h>

namespace kvx {

bool ListenForHandovers(kvx::HandoverServer& server, const std::string& folder)
{
    if (folder.empty()) return false;
    return server.Start(folder, [](const kvx::HandoverRequest& request) {
        // The request travels as a copy; the window may be gone by the time it arrives.
        wxTheApp->CallAfter([request] {
            if (CMainFrame* frame = GetMainFrame()) frame->OnHandover(request);
        });
    });
}

} // namespace kvx
