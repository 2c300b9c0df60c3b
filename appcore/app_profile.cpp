#include "appcore/app_profile.h"

#include "appcore/app_folders.h"

namespace kvx {

ProfileStore& AppProfile()
{
    static ProfileStore profile(ProfilePath());
    return profile;
}

bool CheckFirstRun(kvx::ProfileStore& profile, bool set)
{
    const bool first = profile.GetInt("AppRun", "NoFirst-Run", 0) == 0;
    if (set) profile.SetInt("AppRun", "NoFirst-Run", 1);
    return first;
}

bool CheckFirstRun(bool set) { return CheckFirstRun(kvx::AppProfile(), set); }

} // namespace kvx
