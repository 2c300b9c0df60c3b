// What decoding a method body learnt that the structuring passes read, and
// the declarations of its locals, which a pass may take over.
#pragma once

#include "as3/abc_records.h"
#include "as3/decoded_body.h"
#include "script/statement.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

// The store that declares a local ("var name:type = value").
namespace kvx {

struct As3LocalDeclaration {
    CSWFStatement* statement;
    std::string name;
    std::string type;
    bool scopeHolder;  // the activation or a catch object: never declared
};
// By register.
using As3LocalDeclarations = std::map<uint32_t, As3LocalDeclaration>;

// The "var name:type" a folded-away declaring store owed, for the statement
// that shows the store instead; empty when it declares nothing.
std::string DeclarationOf(const As3LocalDeclarations& declarations, const CSWFStatement& store);

// The statement is the store into register index that the local-store handler makes.
bool IsStoreIntoRegister(const CSWFStatement& statement, int32_t index);

struct As3DecodeFacts {
    // The body's instructions: the passes read the jump tables' operands there.
    const As3DecodedBody& body;
    // Per code offset (and the end): some branch or handler continues there.
    const std::vector<bool>& branchTargets;
    // The type of the first coerced store into each register.
    const std::map<uint32_t, std::string>& localTypes;
    // The exception handlers of the body.
    std::span<const AS3ExceptionInfo> handlers;
    // Values checkfilter saw: sources of E4X filters (identity only).
    const std::unordered_set<const CSWFOperand*>& filterSources;
};

} // namespace kvx
