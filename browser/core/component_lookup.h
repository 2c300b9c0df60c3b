// What the resource tree asks the index of installed Flash components: a
// sprite whose name is a component's class shows the component image. Until
// the index is built the lookup answers no.
#pragma once

#include <memory>
#include <string_view>

namespace kvx {

class ComponentLookup {
public:
    virtual ~ComponentLookup() = default;
    // The index holds at least one component.
    virtual bool HasEntries() const { return false; }
    // `className` names a component of the current authoring-tool version, or
    // passes the index's package-class test; found names are remembered.
    virtual bool IsComponent(std::string_view) { return false; }
    // Forgets the components found in the previous movie.
    virtual void ClearFound() {}
};

// The process-wide lookup; one that answers no until another is set.
ComponentLookup& GetComponentLookup();
void SetComponentLookup(std::unique_ptr<ComponentLookup> lookup);

} // namespace kvx
