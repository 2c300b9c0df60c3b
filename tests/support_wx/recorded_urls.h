// Keeps the addresses the program asks the browser to open, instead of
// opening them, for as long as it lives.
#pragma once

#include "appui/online_help.h"

#include <string>
#include <vector>

namespace kvx::test {

class RecordedUrls {
public:
    RecordedUrls() { previous_ = kvx::SetUrlOpener([this](const std::string& url) { urls.push_back(url); return true; }); }
    ~RecordedUrls() { kvx::SetUrlOpener(previous_); }
    RecordedUrls(const RecordedUrls&) = delete;
    RecordedUrls& operator=(const RecordedUrls&) = delete;
    std::vector<std::string> urls;

private:
    kvx::UrlOpener previous_;
};

} // namespace kvx::test
