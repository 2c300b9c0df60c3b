// The running program's end of the hand-over: requests that arrive on the
// server's thread are carried out by the main window on the user-interface
// thread.
#pragma once

#include "appcore/handover_socket.h"

// Starts the server in the folder; false when it cannot listen.
namespace kvx {

bool ListenForHandovers(kvx::HandoverServer& server, const std::string& folder);

} // namespace kvx
