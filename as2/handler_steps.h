// Steps of one handler file that handlers in other files take too: push
// values, member reads and assignments, register names, offsets.
#pragma once

#include "as2/action_context.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx::as2 {

// One value of a Push at pc, its text as source shows it; pool entries
// come from `pool` (the collector of initial assignments keeps its own).
std::unique_ptr<CSWFOperand> ReadPushValue(ActionContext& cx, const std::vector<std::string>& pool);
// An assignment used as a value: operator "=", the value as child1 and
// the name it is stored under as child2.
bool IsAssignedValue(const CSWFOperand& operand);
// An assignment used as the object of a member access, with only
// `operandsBelow` operands (itself among them) on the stack: it becomes
// a statement before the access, and the object its name.
void HoistAssignedObject(ActionContext& cx, CSWFOperand& object, size_t operandsBelow);
// A member read: object becomes object.name (bare in a class's own code).
void ReadMember(ActionContext& cx, CSWFOperand& object, const CSWFOperand& name);
// object.name = value (object[name] = value when bracket is asked for),
// in the assignment forms of SetVariable.
void AssignMember(ActionContext& cx, std::unique_ptr<CSWFOperand> object, std::unique_ptr<CSWFOperand> name,
                  std::unique_ptr<CSWFOperand> value, bool bracket);
// Names register r "_loc" + r when it has no name yet; true when it did.
bool NameRegister(ActionContext& cx, uint8_t number);
// An offset past `base`, saturated instead of wrapping.
uint32_t OffsetAfter(uint64_t base, uint64_t size);

} // namespace kvx::as2
