// Handlers of slot reads and writes, and the names of slots.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// Names of slots that no trait names.
std::string SlotName(uint32_t slotId);
// The trait a slot of the object stands for: of the activation, else of
// the global object; null when neither declares it.
const AS3TraitInfo* SlotTraitOf(const AS3MethodContext& m, const CSWFOperand& object, uint32_t slotId);
const AS3TraitInfo* GlobalSlotTraitOf(const AS3MethodContext& m, const CSWFOperand& object, uint32_t slotId);
// The variable of the catch block being decoded; "" when none is.
std::string CatchVariableName(const AS3MethodContext& m);
void HandleGetSlot(AS3MethodContext& m);
void HandleSetSlot(AS3MethodContext& m);
// The class's static trait at position index - 1, else a name of the index.
std::string GlobalSlotName(const AS3MethodContext& m, uint32_t index);
void HandleGetGlobalSlot(AS3MethodContext& m);
void HandleSetGlobalSlot(AS3MethodContext& m);

} // namespace kvx
