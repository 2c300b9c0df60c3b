/*
 * Serves HTTP clients one at a time on a thread of its own. The socket already listens when the
 * constructor returns, so a test may connect at once. The thread accepts a client, reads its
 * request, notes the target and replies or holds the connection; the test reads the targets under
 * the mutex.
 */
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace kvx {

namespace test {

LoopbackHttpServer::LoopbackHttpServer(std::string body, bool silent) : body_(std::move(body)), silent_(silent)
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port was left 0, so the system picks a free one, and getsockname reads it back.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("the test server could not listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stop_ = true;
    // The thread uses both the listener and heldOpen_, so it must end before they are closed.
    thread_.join();
    for (int client : heldOpen_) close(client);
    close(listener_);
}

std::string LoopbackHttpServer::Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::vector<std::string> LoopbackHttpServer::Targets() const
{
    std::lock_guard lock(mutex_);
    return targets_;
}

void LoopbackHttpServer::Serve()
{
    while (!stop_) {
        pollfd wait{listener_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stop_ when no client comes.
        if (poll(&wait, 1, 20) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) Answer(client);
    }
}

void LoopbackHttpServer::Answer(int client)
{
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd wait{client, POLLIN, 0};
        if (stop_ || poll(&wait, 1, 1000) <= 0) break;
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, size_t(got));
    }
    {
        std::lock_guard lock(mutex_);
        const size_t start = request.find(' ');
        const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
        // "GET /a?b=1 HTTP/1.1" gives "/a?b=1". The target is noted before the reply goes out, so
        // a client that has its answer finds it listed.
        if (end != std::string::npos) targets_.push_back(request.substr(start + 1, end - start - 1));
    }
    if (silent_) {
        // Closing here would end the client's wait; the destructor closes it instead.
        heldOpen_.push_back(client);
        return;
    }
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                              std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
    for (size_t sent = 0; sent < reply.size() && !stop_;) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end
        // the test program.
        const ssize_t put = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;  // the client gave up
        sent += size_t(put);
    }
    close(client);
}

} // namespace test

} // namespace kvx
