// A movie export pauses the preview's playing movie for its length and
// lets it play on afterwards; a movie that was not playing stays as it is.
#pragma once

namespace kvx {

class SelectionViews;

class ScopedPlayerPause {
public:
    explicit ScopedPlayerPause(SelectionViews* views);
    ~ScopedPlayerPause();
    ScopedPlayerPause(const ScopedPlayerPause&) = delete;
    ScopedPlayerPause& operator=(const ScopedPlayerPause&) = delete;

private:
    SelectionViews* views_;
    bool paused_;
};

} // namespace kvx
