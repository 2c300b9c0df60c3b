// Slot reads and writes: the locals of a method with closures live in the
// slots of its activation object, a catch variable in its catch object's.
#include "as3/as3_decompiler.h"
#include "as3/opcode_codes.h"

#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/as3_operand.h"

#include <utility>

namespace kvx {

std::string CAS3Decompiler::SlotName(uint32_t slotId) { return "_slot" + std::to_string(slotId); }

const AS3TraitInfo* CAS3Decompiler::SlotTraitOf(const CSWFOperand& object, uint32_t slotId) const
{
    if (const AS3TraitInfo* trait = context_.FindReceiverSlotTrait(object, slotId)) return trait;
    // Compilers reach the activation through the scope stack or the register
    // they keep it in.
    const bool activation = (object.flags & OF_ACTIVATION) || object.IsLocalRegister();
    if (const AS3TraitInfo* trait = activation ? context_.FindSlotTrait(slotId) : nullptr) return trait;
    return GlobalSlotTraitOf(object, slotId);
}

const AS3TraitInfo* CAS3Decompiler::GlobalSlotTraitOf(const CSWFOperand& object, uint32_t slotId) const
{
    // The global object (getglobalscope, or findproperty finding it) holds
    // the traits of the script: its classes, functions and variables.
    return object.IsScopeObject() ? context_.FindScriptSlotTrait(slotId) : nullptr;
}

std::string CAS3Decompiler::CatchVariableName() const
{
    const AS3ExceptionInfo* handler = PendingCatch();
    return handler ? ResolveName(handler->varName) : std::string();
}

void CAS3Decompiler::HandleGetSlot()
{
    const uint32_t slotId = ReadU30();
    const std::unique_ptr<CSWFOperand> object = PopOperand();
    // Compilers reach the activation through the scope stack or the register
    // they keep it in.
    const AS3TraitInfo* trait = SlotTraitOf(*object, slotId);
    if (trait) PushName(ResolveName(trait->name));
    else PushName(PendingCatch() ? CatchVariableName() : SlotName(slotId));
}

void CAS3Decompiler::HandleSetSlot()
{
    const uint32_t slotId = ReadU30();
    std::unique_ptr<CSWFOperand> value = PopOperand();
    const std::unique_ptr<CSWFOperand> object = PopOperand();
    // A catch object's slot is its variable, whatever the activation holds.
    const bool catchObject = PendingCatch() && (object->flags & OF_CATCH_SCOPE);
    if (catchObject && catchBindingPending_) {
        // The runtime binding the exception: the catch line shows it, and the
        // exception is not on our stack.
        catchBindingPending_ = false;
        AddStatement(SK_HIDDEN, kOpSetSlot, uint32_t(instructionOffset_), CatchVariableName(), uint32_t(Pc()));
        return;
    }

    // A slot of this, of the class or of the global object; else of the activation.
    const AS3TraitInfo* outer = catchObject ? nullptr : context_.FindReceiverSlotTrait(*object, slotId);
    const AS3TraitInfo* trait = catchObject || outer ? nullptr : context_.FindSlotTrait(slotId);
    if (!catchObject && !outer && !trait) outer = GlobalSlotTraitOf(*object, slotId);
    std::string name;
    if (outer) {
        name = ResolveName(outer->name);
    } else if (trait) {
        // Declared at the start of the body: a closure made before this store
        // may use it, and a store in a loop sets the value every time.
        name = ResolveName(trait->name);
        context_.DeclaredSlots().insert(slotId);
    } else {
        name = PendingCatch() ? CatchVariableName() : SlotName(slotId);
    }
    std::unique_ptr<CSWFOperand> target = NewOperand(std::move(name), VT_OBJECT, OF_ENUMERATION);
    // The slot stored back incremented while its old or new value stays on
    // the stack: data[i++] of a closure variable.
    if (kvx::IsIncrementNode(*value) && value->child1->text == target->text &&
        StepPropertyInExpression(*target, *value, value->operatorCode == OP_DECREMENT))
        return;
    std::string text = target->text + " = " + value->text;
    AddAssignment(kOpSetSlot, std::move(target), std::move(value), std::move(text));
}

std::string CAS3Decompiler::GlobalSlotName(uint32_t index) const
{
    const AS3ClassSource* owner = context_.GetClassSource();
    if (owner && index >= 1 && index <= owner->staticTraits.size())
        return ResolveName(owner->staticTraits[index - 1].name);
    return "_globalslot" + std::to_string(index);
}

void CAS3Decompiler::HandleGetGlobalSlot() { PushName(GlobalSlotName(ReadU30())); }

void CAS3Decompiler::HandleSetGlobalSlot()
{
    std::unique_ptr<CSWFOperand> value = PopOperand();
    std::string name = GlobalSlotName(ReadU30());
    std::string text = name + " = " + value->text;
    AddAssignment(kOpSetSlot, NewOperand(std::move(name), VT_OBJECT, OF_ENUMERATION), std::move(value),
                  std::move(text));
}

} // namespace kvx
