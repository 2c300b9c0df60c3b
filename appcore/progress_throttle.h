// Progress reports (stage, value) as a bar shows them: every start and end
// passes, a position only when it moves the bar by a whole percent. A worker
// reporting a million steps so costs the window a hundred updates.
#pragma once

#include <mutex>

namespace kvx {

class ProgressThrottle {
public:
    // Whether the report changes what the bar shows; safe from any thread.
    bool Accept(int stage, int value);

private:
    std::mutex mutex_;
    int range_ = 0;
    int shownPercent_ = -1;
};

} // namespace kvx
