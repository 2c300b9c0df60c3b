// Keeps tests away from the user's own settings and data.
#pragma once

#include "fixtures.h"

#include <optional>
#include <string>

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
