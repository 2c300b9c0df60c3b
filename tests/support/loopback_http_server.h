// A tiny HTTP server on 127.0.0.1 for the tests of code that makes requests:
// it answers every request with one fixed body, or accepts and never answers.
// Tests never reach the network.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvx {

namespace test {

class LoopbackHttpServer {
public:
    // `body` is the reply to every request; a silent server never answers.
    explicit LoopbackHttpServer(std::string body, bool silent = false);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>/"
    std::string Address() const;
    // The request targets received so far ("/update.php?p=1&…").
    std::vector<std::string> Targets() const;

private:
    void Serve();
    void Answer(int client);

    std::string body_;
    bool silent_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
    std::vector<int> heldOpen_;
    std::thread thread_;
};

} // namespace test

} // namespace kvx
