/*
 * Holds the process-wide lookup, made on first use; setting null installs a default one, so
 * GetComponentLookup has an object to dereference.
 */
#include "browser/core/component_lookup.h"

namespace kvx {

namespace {

std::unique_ptr<ComponentLookup>& Instance()
{
    static std::unique_ptr<ComponentLookup> lookup = std::make_unique<ComponentLookup>();
    return lookup;
}

} // namespace

ComponentLookup& GetComponentLookup() { return *Instance(); }

void SetComponentLookup(std::unique_ptr<ComponentLookup> lookup)
{
    Instance() = lookup ? std::move(lookup) : std::make_unique<ComponentLookup>();
}

} // namespace kvx
