// Keeps tests away from the user's own settings and data.
#pragma once

#include "fixtures.h"

#include <optional>
#include <string>

namespace kvx {

namespace test {

// Sets an environment variable for as long as it lives (unsets it for nullopt).
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// GST_PLUGIN_FEATURE_RANK that ranks every real GStreamer audio output out,
// so that an automatic audio sink falls back to a fake one: the programs
// under test make no sound.
inline constexpr const char* kSilentAudioRanks =
    "pulsesink:0,pipewiresink:0,alsasink:0,jackaudiosink:0,osssink:0,oss4sink:0,openalsink:0,sdlaudiosink:0";

// Points HOME, XDG_CONFIG_HOME, XDG_STATE_HOME and XDG_DATA_HOME at a fresh
// scratch folder for as long as it lives.
class ScopedUserFolders {
public:
    ScopedUserFolders();
    const std::filesystem::path& Home() const { return home_.path(); }

private:
    ScratchDir home_;
    ScopedEnv homeVar_;
    ScopedEnv config_;
    ScopedEnv state_;
    ScopedEnv data_;
};

} // namespace test

} // namespace kvx
