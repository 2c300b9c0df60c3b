// The running program's own profile and the first-run flag kept in it.
#pragma once

#include "appcore/profile_store.h"

namespace kvx {

// The profile at ProfilePath(), read on first use. The application saves it
// at exit (and whenever it wants its settings on disk).
ProfileStore& AppProfile();

} // namespace kvx

// True until the program has been closed once ("AppRun"/"NoFirst-Run" is 0);
// with `set` it also marks the first run done.
namespace kvx {

bool CheckFirstRun(kvx::ProfileStore& profile, bool set);
bool CheckFirstRun(bool set);

} // namespace kvx
