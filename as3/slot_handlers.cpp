// Slot reads and writes: the locals of a method with closures live in the
// slots of its activation object, a catch variable in its catch object's.
#include "as3/slot_handlers.h"
#include "as3/catch_and_call_handlers.h"
#include "as3/property_handlers.h"
#include "as3/opcode_codes.h"

#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/as3_operand.h"

#include <utility>

namespace kvx {

namespace {

// The variable of the catch block being decoded; "" when none is.
std::string CatchVariableName(const AS3MethodContext& m)
{
    const AS3ExceptionInfo* handler = PendingCatch(m);
    return handler ? m.names.ResolveName(handler->varName) : std::string();
}

// The class's static trait at position index - 1, else a name of the index.
std::string GlobalSlotName(const AS3MethodContext& m, uint32_t index)
{
    const AS3ClassSource* owner = m.GetClassSource();
    if (owner && index >= 1 && index <= owner->staticTraits.size())
        return m.names.ResolveName(owner->staticTraits[index - 1].name);
    return "_globalslot" + std::to_string(index);
}

const AS3TraitInfo* GlobalSlotTraitOf(const AS3MethodContext& m, const CSWFOperand& object, uint32_t slotId)
{
    // The global object (getglobalscope, or findproperty finding it) holds
    // the traits of the script: its classes, functions and variables.
    return object.IsScopeObject() ? m.FindScriptSlotTrait(slotId) : nullptr;
}

// Names of slots that no trait names.
std::string SlotName(uint32_t slotId) { return "_slot" + std::to_string(slotId); }

// The trait a slot of the object stands for: of the activation, else of
// the global object; null when neither declares it.
const AS3TraitInfo* SlotTraitOf(const AS3MethodContext& m, const CSWFOperand& object, uint32_t slotId)
{
    if (const AS3TraitInfo* trait = m.FindReceiverSlotTrait(object, slotId)) return trait;
    // Compilers reach the activation through the scope stack or the register
    // they keep it in.
    const bool activation = (object.flags & OF_ACTIVATION) || object.IsLocalRegister();
    if (const AS3TraitInfo* trait = activation ? m.FindSlotTrait(slotId) : nullptr) return trait;
    return GlobalSlotTraitOf(m, object, slotId);
}

} // namespace

void HandleGetSlot(AS3MethodContext& m)
{
    const uint32_t slotId = m.ReadU30();
    const std::unique_ptr<CSWFOperand> object = m.PopOperand();
    // Compilers reach the activation through the scope stack or the register
    // they keep it in.
    const AS3TraitInfo* trait = SlotTraitOf(m, *object, slotId);
    if (trait) PushName(m, m.names.ResolveName(trait->name));
    else PushName(m, PendingCatch(m) ? CatchVariableName(m) : SlotName(slotId));
}

void HandleSetSlot(AS3MethodContext& m)
{
    const uint32_t slotId = m.ReadU30();
    std::unique_ptr<CSWFOperand> value = m.PopOperand();
    const std::unique_ptr<CSWFOperand> object = m.PopOperand();
    // A catch object's slot is its variable, whatever the activation holds.
    const bool catchObject = PendingCatch(m) && (object->flags & OF_CATCH_SCOPE);
    if (catchObject && m.catchBindingPending) {
        // The runtime binding the exception: the catch line shows it, and the
        // exception is not on our stack.
        m.catchBindingPending = false;
        m.AddStatement(SK_HIDDEN, kOpSetSlot, uint32_t(m.instructionOffset), CatchVariableName(m), uint32_t(m.Pc()));
        return;
    }

    // A slot of this, of the class or of the global object; else of the activation.
    const AS3TraitInfo* outer = catchObject ? nullptr : m.FindReceiverSlotTrait(*object, slotId);
    const AS3TraitInfo* trait = catchObject || outer ? nullptr : m.FindSlotTrait(slotId);
    if (!catchObject && !outer && !trait) outer = GlobalSlotTraitOf(m, *object, slotId);
    std::string name;
    if (outer) {
        name = m.names.ResolveName(outer->name);
    } else if (trait) {
        // Declared at the start of the body: a closure made before this store
        // may use it, and a store in a loop sets the value every time.
        name = m.names.ResolveName(trait->name);
        m.DeclaredSlots().insert(slotId);
    } else {
        name = PendingCatch(m) ? CatchVariableName(m) : SlotName(slotId);
    }
    std::unique_ptr<CSWFOperand> target = MakeCappedAs3Operand(std::move(name), VT_OBJECT, OF_ENUMERATION);
    // The slot stored back incremented while its old or new value stays on
    // the stack: data[i++] of a closure variable.
    if (kvx::IsIncrementNode(*value) && value->child1->text == target->text &&
        StepPropertyInExpression(m, *target, *value, value->operatorCode == OP_DECREMENT))
        return;
    std::string text = target->text + " = " + value->text;
    AddAssignment(m, kOpSetSlot, std::move(target), std::move(value), std::move(text));
}

void HandleGetGlobalSlot(AS3MethodContext& m) { PushName(m, GlobalSlotName(m, m.ReadU30())); }

void HandleSetGlobalSlot(AS3MethodContext& m)
{
    std::unique_ptr<CSWFOperand> value = m.PopOperand();
    std::string name = GlobalSlotName(m, m.ReadU30());
    std::string text = name + " = " + value->text;
    AddAssignment(m, kOpSetSlot, MakeCappedAs3Operand(std::move(name), VT_OBJECT, OF_ENUMERATION), std::move(value),
                  std::move(text));
}

} // namespace kvx
