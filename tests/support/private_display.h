// An X display of the test's own: a private Xvfb on a free display number. Window tests that click, type or take the focus run on one, so
// tests running side by side never cover each other's windows.
#pragma once

#include "support/child_process.h"
#include "support/fixtures.h"

#include <memory>
#include <string>

namespace kvx {

namespace test {

class PrivateDisplay {
public:
    PrivateDisplay(int width, int height);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":<n>", or empty when the server did not start.
    const std::string& Name() const { return name_; }

private:
    ScratchDir scratch_;
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
    int claimFd_ = -1;
};

} // namespace test

} // namespace kvx
