// The stores compilers put at the start of a method whose locals live in an
// activation (a method with closures): each captured parameter copied into
// its slot, and slots set to the value they already start with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

namespace kvx {

struct AS3MethodInfo;

struct EntryStores {
    // Parameter register → the activation slot trait (index into the body's
    // traits) that holds it from the start: the parameter takes its name.
    std::map<uint32_t, size_t> capturedParameters;
    // Slot ids that hold a parameter: declared by the parameter list.
    std::set<uint32_t> parameterSlots;
    // Offsets of the store instructions the source does not show.
    std::set<uint32_t> hiddenStores;
    // A nested function declaration: the compiler stores its closure into
    // the slot of its name before anything else.
    struct FunctionDeclaration {
        size_t slot;      // index into the body's traits
        uint32_t method;  // the closure's method
    };
    // Offset of the store → the declaration it makes.
    std::map<uint32_t, FunctionDeclaration> functionDeclarations;
};

// Reads the straight run of set-up instructions at the start of the first
// body (bounded; it ends at the first other instruction or branch target).
// A parameter counts as captured only when its register is read nowhere
// else, so its name can stand for the slot everywhere.
EntryStores ReadEntryStores(const AS3MethodInfo& method);

} // namespace kvx
