// The declared types of a method's locals and their declarations.
#pragma once

#include "as3/method_context.h"
#include "as3/opcode_codes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvx {

// The statements that declare locals, and their registers.
using As3DeclaringStores = std::unordered_map<const CSWFStatement*, uint32_t>;

// setslot, setproperty or initproperty.
inline bool IsEntryStoreCode(uint16_t code)
{
    return code == kOpSetSlot || code == kOpSetProperty || code == kOpInitProperty;
}

// Before decoding: the type of the first coerced store into each
// register, and whether the method keeps its locals in an activation.
void ScanLocalTypes(AS3MethodContext& m);
// The type a local's declaration names: its coercion's, else the value's.
std::string DeclaredLocalType(const AS3MethodContext& m, uint32_t index, const CSWFOperand& value);
// The register a store of the value into index writes: the first store of
// a variable that shares the register with one of another type gives it a
// register (and name) of its own.
uint32_t StoredRegister(AS3MethodContext& m, uint32_t index, const CSWFOperand& value);
// A later store of a value of another type into a local typed from its
// first value declares the local untyped.
void WidenDeclaredType(AS3MethodContext& m, uint32_t index, const CSWFOperand& value);
// After decoding: a local declared again after a kill with another
// type (a compiler's temporary) is declared untyped each time, as one
// name takes one type.
void UntypeRedeclaredLocals(AS3MethodContext& m);
// A name looked up through the scopes: a slot of the activation by that name is used.
void NoteNameUse(AS3MethodContext& m, const AS3Multiname& multiname);
// A copy of a parameter into the activation, hidden after decoding.
bool IsEntryStore(const AS3MethodContext& m, const CSWFStatement& statement);
void HideEntryStores(AS3MethodContext& m);
// The closures stored at entry into the slots of their names print as
// nested function declarations.
void DeclareNestedFunctions(AS3MethodContext& m);
// After the passes: the declarations of locals in the order the
// compilers number them by (DeclareDefaultedLocals, JoinDeclarationLists).
void OrderLocalDeclarations(AS3MethodContext& m);
// After the passes: the vars of the activation's slots (a closure may be
// made before the first store) and of locals first stored inside an
// expression at the start of the body.
void DeclareHoistedLocals(AS3MethodContext& m);

} // namespace kvx
