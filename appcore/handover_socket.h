// The running programs' hand-over sockets: one per running program in the
// user's own runtime folder, which only that user can enter, and a server
// that takes requests from the same user only.
#pragma once

#include "appcore/handover_protocol.h"

#include <functional>
#include <string>
#include <thread>

namespace kvx {

// $XDG_RUNTIME_DIR/korvex (without a runtime folder /tmp/korvex-<uid>),
// made with mode 0700; empty when it cannot be made, or is a link, not this
// user's own, or open to others.
std::string HandoverFolder();

// Listens on "<folder>/instance-<pid>.sock" on a thread of its own. A
// connection brings one frame: peers of another user are cut off unread; a
// peer that stops sending is cut off after a few seconds.
class HandoverServer {
public:
    // Called on the server's thread for every request accepted, before the
    // sender gets its answer; it must not wait for the user.
    using Handler = std::function<void(const HandoverRequest&)>;

    HandoverServer() = default;
    ~HandoverServer();
    HandoverServer(const HandoverServer&) = delete;
    HandoverServer& operator=(const HandoverServer&) = delete;

    // False (errno set) when the socket cannot be made.
    bool Start(const std::string& folder, Handler handler);
    // Stops the thread and removes the socket.
    void Stop();
    const std::string& SocketPath() const { return path_; }

private:
    void Run();
    void Serve(int connection);

    Handler handler_;
    std::string path_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

// Hands the request to every program listening in the folder and answers
// how many took it. Sockets nobody listens on any more are removed.
int SendHandover(const std::string& folder, HandoverKind kind, std::string_view path);

// The request to open a path, to every running program of this user; true
// when one of them took it.
bool SendOpenFileToRunningInstance(const std::string& path);

} // namespace kvx
