/*
 * Keeps the target version in one function-local atomic, set up at its first use.
 */
#include "fla/fla_target_version.h"

namespace kvx {

namespace {

std::atomic<int>& Version()
{
    static std::atomic<int> version{kInitialFlaTargetVersion};
    return version;
}

} // namespace

int FlaTargetVersion() { return Version().load(); }

void SetFlaTargetVersion(int version) { Version().store(version); }

ScopedFlaTargetVersion::ScopedFlaTargetVersion(int version) : previous_(FlaTargetVersion())
{
    SetFlaTargetVersion(version);
}

// Scopes must end in the reverse order of their creation.
ScopedFlaTargetVersion::~ScopedFlaTargetVersion() { SetFlaTargetVersion(previous_); }

} // namespace kvx
