// Named function expressions, function down(k) { ... down(k - 1) ... }:
// compilers make the name visible inside by wrapping the literal in a
// closure of its own that stores it into its activation and returns it,
//     newactivation, pushscope, newfunction F, dup, findproperty down,
//     swap, setslot, returnvalue
// called at once with no arguments. Printed as that call, the function came
// out twice; the literal with its name is what the source had. Older
// compilers store it into an object of its own that a with puts in scope.
#include "as3/named_function_expressions.h"
#include "as3/as3_operand.h"

#include "as3/abc_file.h"
#include "as3/decoded_body.h"
#include "as3/opcode_codes.h"
#include "script/function_placeholder.h"

#include <array>

namespace kvx {

std::string NamedFunctionExpression(const AS3MethodContext& m, std::string_view wrapperText)
{
    const int wrapper = ParseFunctionMarker(wrapperText, 0);
    FunctionPlaceholder placeholder;
    if (wrapper < 0 || !m.names.File() || !FindFunctionPlaceholder(wrapperText, 0, placeholder) || placeholder.start != 0 ||
        placeholder.end != wrapperText.size())
        return {};
    const AS3MethodInfo* method = m.names.File()->GetMethodInfo(size_t(wrapper));
    if (!method || method->bodies.empty()) return {};
    const As3DecodedBody body(method->bodies.front()->code);
    constexpr std::array<uint8_t, 8> kShape = {kOpNewActivation, kOpPushScope, kOpNewFunction, kOpDup,
                                               kOpFindProperty,  kOpSwap,      kOpSetSlot,     kOpReturnValue};
    size_t matched = 0;
    uint32_t function = 0, name = 0;
    for (const As3Instruction& instruction : body.Instructions()) {
        if (instruction.opcode == kOpDebug || instruction.opcode == kOpDebugLine || instruction.opcode == kOpDebugFile)
            continue;
        if (matched == kShape.size() || instruction.opcode != kShape[matched]) return {};
        const std::span<const As3Operand> operands = body.OperandsOf(instruction);
        if (instruction.opcode == kOpNewFunction && !operands.empty()) function = operands[0].value;
        if (instruction.opcode == kOpFindProperty && !operands.empty()) name = operands[0].value;
        ++matched;
    }
    if (matched != kShape.size() || !method->bodies.front()->exceptions.empty()) return {};
    const AS3MethodInfo* literal = m.names.File()->GetMethodInfo(function);
    if (!literal || literal == m.GetMethodInfo()) return {};
    const std::string shownName = m.names.ResolveName(name);
    if (shownName.empty()) return {};
    return MakeFunctionMarker(shownName, function);
}

bool NamedFunctionInWith(AS3MethodContext& m)
{
    // newobject 0, pushwith (here), newfunction F, dup, getscopeobject (the
    // with's), swap, setproperty name, popscope: the literal stays as the value.
    constexpr std::array<uint8_t, 6> kShape = {kOpNewFunction, kOpDup,        kOpGetScopeObject,
                                               kOpSwap,        kOpSetProperty, kOpPopScope};
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    const size_t at = m.body.IndexAt(m.instructionOffset);
    if (at == 0 || at + kShape.size() >= instructions.size()) return false;
    const std::span<const As3Operand> made = m.body.OperandsOf(instructions[at - 1]);
    if (instructions[at - 1].opcode != kOpNewObject || made.empty() || made[0].value != 0) return false;
    for (size_t i = 0; i < kShape.size(); ++i) {
        const As3Instruction& instruction = instructions[at + 1 + i];
        if (instruction.opcode != kShape[i] || m.branchTargets[instruction.offset]) return false;
    }
    const std::span<const As3Operand> scope = m.body.OperandsOf(instructions[at + 3]);
    if (scope.empty() || scope[0].value != m.GetScopeDepth()) return false;
    const std::span<const As3Operand> function = m.body.OperandsOf(instructions[at + 1]);
    const std::span<const As3Operand> name = m.body.OperandsOf(instructions[at + 5]);
    if (function.empty() || name.empty() || !m.names.File()) return false;
    const AS3MethodInfo* literal = m.names.File()->GetMethodInfo(function[0].value);
    const std::string shownName = m.names.ResolveName(name[0].value);
    if (!literal || literal == m.GetMethodInfo() || shownName.empty()) return false;
    m.PopOperand();
    m.PushOperand(MakeCappedAs3Operand(MakeFunctionMarker(shownName, function[0].value), VT_OBJECT, OF_SIDE_EFFECT));
    m.jumpAdjustment = int(instructions[at + kShape.size()].end - m.Pc());
    return true;
}

} // namespace kvx
