/*
 * Recognises the instructions at the start of a method that fill the slots of its activation
 * object, and sorts their stores into start values, captured parameters and function declarations.
 * A first pass over the whole body gathers jump targets and register uses. A second one follows
 * the code from offset 0 with a small model of the stack, which tracks what kind of value lies
 * there. It ends at the first instruction that does not fit, and what was found up to there is the
 * result.
 */
#include "as3/entry_stores.h"

#include "as3/abc_file.h"
#include "as3/code_cursor.h"
#include "as3/constant_pool.h"
#include "as3/opcode_codes.h"

#include <optional>
#include <vector>

namespace kvx {

namespace {

// The set-up is a few instructions per slot; longer runs are left as they are.
constexpr size_t kSetUpLimit = 1024;

// What a set-up instruction left on the stack.
enum class Value { kOther, kActivation, kFoundName, kParameter, kFunction, kZero, kNaN, kFalse, kNull, kUndefined };
struct Entry {
    Value value = Value::kOther;
    uint32_t index = 0;  // the register of a parameter, the name a find looked up, a closure's method
};

// The registers an instruction reads or writes; the cursor is past its operands.
std::vector<uint32_t> RegistersOf(uint8_t opcode, CodeCursor& cursor)
{
    if (opcode == kOpGetLocal || opcode == kOpSetLocal || opcode == kOpKill || opcode == kOpIncLocal ||
        opcode == kOpDecLocal || opcode == kOpIncLocalI || opcode == kOpDecLocalI)
        return {cursor.U30()};
    if (opcode >= kOpGetLocal0 && opcode < kOpGetLocal0 + 4) return {uint32_t(opcode - kOpGetLocal0)};
    if (opcode >= kOpSetLocal0 && opcode < kOpSetLocal0 + 4) return {uint32_t(opcode - kOpSetLocal0)};
    if (opcode == kOpHasNext2) {
        const uint32_t object = cursor.U30();
        return {object, cursor.U30()};
    }
    // Nothing has been read from the cursor here, so the caller still has to skip the operands.
    return {};
}

// Every offset some branch, table or handler continues at, and how often each
// register is named by an instruction.
struct CodeFacts {
    std::set<size_t> targets;
    // Reads and writes count alike.
    std::map<uint32_t, size_t> registerUses;
};

CodeFacts ReadCodeFacts(const AS3MethodBody& body)
{
    CodeFacts facts;
    CodeCursor cursor(body.code, 0);
    while (!cursor.AtEnd()) {
        const size_t start = cursor.Pc();
        const uint8_t opcode = cursor.U8();
        if (opcode == kOpLookupSwitch) {
            // A switch offset counts from the switch's own opcode, unlike a branch offset, which
            // counts from the end of its operand.
            facts.targets.insert(size_t(int64_t(start) + cursor.S24()));
            const uint32_t count = cursor.U30();
            for (uint64_t i = 0; i <= count && !cursor.AtEnd(); ++i)
                facts.targets.insert(size_t(int64_t(start) + cursor.S24()));
        } else if (opcode >= kOpFirstBranch && opcode <= kOpLastBranch) {
            const int32_t offset = cursor.S24();
            // A branch at 10 has its operand end at 14, so an offset of -4 leads back to 10. A
            // target before the code wraps to a huge value that no instruction start equals.
            facts.targets.insert(size_t(int64_t(cursor.Pc()) + offset));
        } else if (const std::vector<uint32_t> registers = RegistersOf(opcode, cursor); !registers.empty()) {
            for (const uint32_t index : registers) ++facts.registerUses[index];
        } else {
            cursor.SkipPlainOperands(As3OpcodeTable[opcode].operands);
        }
    }
    for (const AS3ExceptionInfo& handler : body.exceptions) {
        // The start of a protected range is not a jump target, but it ends the set-up in the same
        // way.
        facts.targets.insert(handler.from);
        facts.targets.insert(handler.target);
    }
    return facts;
}

// The value a slot of this type starts with, as the set-up pushes it.
Value StartValue(const AS3ConstantPool& pool, uint32_t typeName)
{
    if (typeName == 0) return Value::kUndefined;
    const std::string name = pool.GetMultinameName(typeName);
    // Just the name is compared, not its namespace.
    if (name == "int" || name == "uint") return Value::kZero;
    if (name == "Number") return Value::kNaN;
    if (name == "Boolean") return Value::kFalse;
    return Value::kNull;
}

// No value means that the opcode is not one of these pushes and that nothing was read. kOther
// means a number was pushed that is not zero; its operand has been consumed.
std::optional<Value> PushedConstant(uint8_t opcode, CodeCursor& cursor)
{
    switch (opcode) {
    case kOpPushNull: return Value::kNull;
    case kOpPushUndefined: return Value::kUndefined;
    case kOpPushFalse: return Value::kFalse;
    case kOpPushNaN: return Value::kNaN;
    case kOpPushByte: return cursor.U8() == 0 ? Value::kZero : Value::kOther;
    case kOpPushShort: return cursor.U30() == 0 ? Value::kZero : Value::kOther;
    default: return std::nullopt;
    }
}

} // namespace

EntryStores ReadEntryStores(const AS3MethodInfo& method)
{
    EntryStores stores;
    if (method.bodies.empty() || !method.owner) return stores;
    const AS3MethodBody& body = *method.bodies.front();
    if (body.traits.empty()) return stores;
    const AS3ConstantPool& pool = method.owner->GetConstantPool();
    // Covers the whole body, because a jump back into the set-up or a later use of a register
    // changes what the set-up means.
    const CodeFacts facts = ReadCodeFacts(body);

    // Gives the place in body.traits, which is not the slot id.
    auto slotById = [&body](uint32_t slotId) -> std::optional<size_t> {
        for (size_t i = 0; i < body.traits.size(); ++i)
            if (body.traits[i].IsSlotLike() && body.traits[i].slotId == slotId) return i;
        return std::nullopt;
    };
    auto slotByName = [&body, &pool](uint32_t name) -> std::optional<size_t> {
        // Compared as text, so two different name indexes with the same name find the same slot;
        // the first match wins.
        const std::string text = pool.GetMultinameName(name);
        for (size_t i = 0; i < body.traits.size(); ++i)
            if (body.traits[i].IsSlotLike() && pool.GetMultinameName(body.traits[i].name) == text) return i;
        return std::nullopt;
    };

    std::vector<Entry> stack;
    std::set<size_t> storedSlots;
    std::optional<uint32_t> activationRegister;
    std::optional<uint32_t> activationScope;
    uint32_t scopeDepth = 0;
    auto pop = [&stack]() {
        // Popping an empty stack gives kOther, a value that matches no start value and no
        // activation object.
        Entry top;
        if (!stack.empty()) {
            top = stack.back();
            stack.pop_back();
        }
        return top;
    };
    // The rest parameter's register follows the others; it is captured as they are.
    const size_t restParameter = (method.flags & AS3MethodInfo::kNeedRest) ? 1 : 0;
    CodeCursor cursor(body.code, 0);
    for (size_t walked = 0; walked < kSetUpLimit && !cursor.AtEnd(); ++walked) {
        const size_t start = cursor.Pc();
        // The stack model holds for straight-line code alone; at a target, control may arrive with
        // other values.
        if (start > 0 && facts.targets.count(start)) break;
        const uint8_t opcode = cursor.U8();
        if (opcode == kOpDebug || opcode == kOpDebugLine || opcode == kOpDebugFile || opcode == kOpNop ||
            opcode == kOpCoerce || opcode == kOpCoerceA) {
            // A coercion of a start value or a parameter leaves its meaning.
            cursor.SkipPlainOperands(As3OpcodeTable[opcode].operands);
        } else if (opcode == kOpNewActivation) {
            stack.push_back({Value::kActivation});
        } else if (opcode == kOpDup) {
            stack.push_back(stack.empty() ? Entry{} : stack.back());
        } else if (opcode == kOpPushScope) {
            // Scopes are counted from 0 and none is popped during the set-up. In getlocal_0,
            // pushscope, newactivation, dup, setlocal_1, pushscope, this becomes scope 0 and the
            // activation object scope 1, while register 1 keeps the other copy.
            if (pop().value == Value::kActivation) activationScope = scopeDepth;
            ++scopeDepth;
        } else if (opcode == kOpGetScopeObject) {
            const uint8_t index = cursor.U8();
            // Another scope's object is not the activation object, so its slots are none of ours.
            if (!activationScope || index != *activationScope) break;
            stack.push_back({Value::kActivation});
        } else if (opcode == kOpFindPropStrict || opcode == kOpFindProperty) {
            stack.push_back({Value::kFoundName, cursor.U30()});
        } else if (opcode == kOpNewFunction) {
            stack.push_back({Value::kFunction, cursor.U30()});
        } else if (std::optional<Value> constant = PushedConstant(opcode, cursor)) {
            stack.push_back({*constant});
        } else if (opcode == kOpSetSlot || opcode == kOpSetProperty || opcode == kOpInitProperty) {
            // A slot id for setslot, a name for the other two.
            const uint32_t operand = cursor.U30();
            // The value lies above the object it is stored in, so it comes off first.
            const Entry value = pop();
            const Entry object = pop();
            std::optional<size_t> slot;
            if (opcode == kOpSetSlot && object.value == Value::kActivation) slot = slotById(operand);
            if (opcode != kOpSetSlot && (object.value == Value::kActivation || object.value == Value::kFoundName)) {
                slot = slotByName(operand);
                // A find that looked up another name may have found another object, so the store
                // cannot be tied to this slot.
                if (object.value == Value::kFoundName && pool.GetMultinameName(object.index) != pool.GetMultinameName(operand))
                    slot.reset();
            }
            // The first store to a slot can be set-up; a second one is an ordinary assignment and
            // ends the walk.
            if (!slot || !storedSlots.insert(*slot).second) break;
            const AS3TraitInfo& trait = body.traits[*slot];
            if (value.value == Value::kParameter) {
                // The read that put the parameter on the stack must be the single use of its
                // register. Otherwise the body works with the register as well as the slot, and
                // the two could differ. The check for an earlier capture stops a duplicated value
                // from standing for two slots.
                const auto uses = facts.registerUses.find(value.index);
                if (uses == facts.registerUses.end() || uses->second != 1 ||
                    stores.capturedParameters.count(value.index))
                    break;
                stores.capturedParameters.emplace(value.index, *slot);
                // Holds slot ids, while capturedParameters maps the register to a place in
                // body.traits.
                stores.parameterSlots.insert(trait.slotId);
            } else if (value.value == Value::kFunction) {
                stores.functionDeclarations.emplace(uint32_t(start), EntryStores::FunctionDeclaration{*slot, value.index});
                // Function stores are kept as declarations and must not reach the hidden stores
                // below.
                continue;
            } else if (value.value != StartValue(pool, trait.typeName)) {
                // An int slot that gets pushbyte 0 holds its start value and the walk goes on;
                // with pushbyte 5 the value is kOther, a real assignment, and the walk ends.
                break;
            }
            stores.hiddenStores.insert(uint32_t(start));
        } else {
            CodeCursor peek = cursor;
            const std::vector<uint32_t> registers = RegistersOf(opcode, peek);
            // The usual way out: calls, jumps and arithmetic name no register, and hasnext2 names
            // two.
            if (registers.size() != 1) break;
            const uint32_t index = registers.front();
            const bool read = opcode == kOpGetLocal || (opcode >= kOpGetLocal0 && opcode < kOpGetLocal0 + 4);
            const bool write = opcode == kOpSetLocal || (opcode >= kOpSetLocal0 && opcode < kOpSetLocal0 + 4);
            // Tested before the parameters, since the activation object may have been put in a
            // parameter's register.
            if (read && activationRegister && index == *activationRegister) {
                stack.push_back({Value::kActivation});
            } else if (read && index >= 1 && index <= method.paramTypes.size() + restParameter) {
                // Register 0 is this, so parameters start at 1: two of them and a rest parameter
                // take registers 1 to 3.
                stack.push_back({Value::kParameter, index});
            } else if (read && index == 0) {
                stack.push_back({});
            } else if (write && !stack.empty() && stack.back().value == Value::kActivation) {
                // The activation object is the one value that may go into a register here; a store
                // of anything else ends the walk.
                activationRegister = index;
                stack.pop_back();
            } else {
                break;
            }
            cursor = peek;
        }
    }
    return stores;
}

} // namespace kvx
