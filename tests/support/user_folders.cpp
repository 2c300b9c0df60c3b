/*
 * Changes environment variables on construction and restores them on destruction, one alone or
 * four around a scratch folder.
 */
#include "user_folders.h"

#include <cstdlib>

namespace kvx {

namespace test {

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name))
{
    // Copied, since setenv may invalidate getenv's pointer; old_ stays empty for a variable that
    // was unset.
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value) setenv(name_.c_str(), value->c_str(), 1);
    else unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv()
{
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    else unsetenv(name_.c_str());
}

// Members initialise in declaration order, so home_ exists before its path is used.
ScopedUserFolders::ScopedUserFolders()
    : homeVar_("HOME", home_.path().string()),
      config_("XDG_CONFIG_HOME", (home_ / ".config").string()),
      state_("XDG_STATE_HOME", (home_ / ".local/state").string()),
      data_("XDG_DATA_HOME", (home_ / ".local/share").string())
{
}

} // namespace test

} // namespace kvx
