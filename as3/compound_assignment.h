// Compound assignments, o[k] += v and o[k]++, from the registers compilers
// keep their parts in.
#pragma once

#include "as3/method_context.h"
#include "as3/property_handlers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// The statements that stored the object and the runtime name of a
// property into registers just before a store; none where the operand or
// later code reads the register.
struct As3PartStores {
    std::optional<StatementProgram::Pos> object;
    std::optional<StatementProgram::Pos> name;
};

// target op= v, or target++ / target-- for a numeric step of one.
std::string CompoundAssignmentText(std::string target, const CSWFOperand& sum);
// The same through a dup of the object: takes the value when it folds.
bool FoldDuplicatedCompound(AS3MethodContext& m, uint32_t multiname, const As3PropertyParts& parts,
                            std::unique_ptr<CSWFOperand>& value);
// The same with the object worked out again and swapped under the value.
bool FoldSwappedCompound(AS3MethodContext& m, uint32_t multiname, const As3PropertyParts& parts,
                         const CSWFOperand& target, std::unique_ptr<CSWFOperand>& value);
// o[k] ||= v and o[k] &&= v: the value is o[k] || v of the target itself.
bool FoldLogicalAssignment(AS3MethodContext& m, uint32_t multiname, const As3PropertyParts& parts,
                           const CSWFOperand& target, std::unique_ptr<CSWFOperand>& value);
// The value is x op v of the register's own value x (named name).
bool IsCompoundOfRegister(const CSWFOperand& sum, uint32_t index, const std::string& name);
// A store of value into the property (multiname, parts) that compilers
// made of o[k] op= v through registers of their own (o, k and the new
// value kept in registers read nowhere else): the stores of those
// registers become the one statement o[k] op= v, or o[k]++. False, and
// nothing changed, for any other store.
bool FoldCompoundAssignment(AS3MethodContext& m, uint32_t multiname, const As3PropertyParts& parts,
                            const CSWFOperand& value);
// o[k]++ or ++o[k] used as a value, through the same registers: the
// kept value becomes the step and no statement is made.
bool FoldIndexedStepInExpression(AS3MethodContext& m, uint32_t multiname, const As3PropertyParts& parts,
                                 const CSWFOperand& value);

} // namespace kvx
