// Handlers of the arithmetic, comparison and type operations, and the two
// builders every operator goes through.
#include "as3/operator_handlers.h"
#include "as3/as3_operand.h"

#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "as3/abc_file.h"
#include "as3/conversion_type.h"
#include "as3/opcode_codes.h"

#include <string_view>
#include <utility>
#include <vector>

namespace kvx {

namespace {

// The type a convert instruction converts to, as the call of its name reads
// (String(x)); null for other opcodes. Coercions are the compilers' own.
const char* ConversionCallType(uint8_t opcode)
{
    return opcode == kOpConvertS || (opcode >= kOpConvertI && opcode <= kOpConvertB) ? ConversionType(opcode) : nullptr;
}

// x + 1 as an increment node that the stores recognise; a + b + 1 as a sum.
void ApplyIncrement(AS3MethodContext& m, bool decrement)
{
    if (m.TopOperand().IsExpression()) {
        m.PushOperand(MakeAs3Integer(1));
        BuildBinary(m, decrement ? OP_SUBTRACT : OP_ADD);
        return;
    }
    BuildUnary(m, decrement ? OP_DECREMENT : OP_INCREMENT, false);
    // The node keeps its operator and child so that a store can tell x++ from
    // x = x + 1; any other use prints the sum.
    CSWFOperand& node = *m.operands.back();
    node.text = "(" + node.child1->text + (decrement ? " - 1)" : " + 1)");
    kvx::CapExpressionText(node.text);
    node.pendingStep = true;
}

// increment or decrement: a numeric step, written before its target
// unless the old value was converted to a number first.
void ApplyNumericStep(AS3MethodContext& m, bool decrement)
{
    // x++ keeps the old value converted to a number (convert_d, increment);
    // ++x steps the value as it is.
    // The old value may be kept in a register first (dup, setlocal) for o.p++ used as a value.
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    size_t at = m.body.IndexAt(m.instructionOffset);
    if (at > 2 && m.body.LocalStoreOf(instructions[at - 1]) >= 0 && instructions[at - 2].opcode == kOpDup) at -= 2;
    const bool converted = at > 0 && instructions[at - 1].opcode == kOpConvertD;
    ApplyIncrement(m, decrement);
    m.TopOperand().numericStep = true;
    m.TopOperand().stepFirst = !converted;
}

// The type name of the conversion being decoded when the source wrote
// it as a call (String(x)); null when the compiler added it.
const char* SourceConversionType(const AS3MethodContext& m)
{
    // Compilers convert a value once, to the type its store, return, key
    // or index needs. A conversion beside one to another type is the
    // source's call: Number(String(x)), where strict mode refuses an
    // implicit String to Number.
    const char* type = ConversionCallType(m.opcode);
    if (!type) return nullptr;
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    const size_t at = m.body.IndexAt(m.instructionOffset);
    auto convertsTwice = [&](size_t first) {
        if (first + 1 >= instructions.size() || m.branchTargets[instructions[first + 1].offset]) return false;
        const char* before = ConversionCallType(instructions[first].opcode);
        const char* after = ConversionCallType(instructions[first + 1].opcode);
        return before && after && std::string_view(before) != after;
    };
    return (at > 0 && convertsTwice(at - 1)) || convertsTwice(at) ? type : nullptr;
}

// A convert_d the source wrote (+x, Number(x)): compilers add one only where a
// number is stored, returned or stepped, and never to a value already a number.
bool IsSourceNumberConversion(const AS3MethodContext& m)
{
    if (m.opcode != kOpConvertD || m.operands.empty()) return false;
    const CSWFOperand& value = *m.operands.back();
    const OperatorCode op = OperatorCode(value.operatorCode);
    const bool arithmetic = value.IsExpression() && ((op >= OP_MULTIPLY && op <= OP_SHIFT_RIGHT_UNSIGNED && op != OP_ADD) ||
                                                     (op >= OP_BIT_AND && op <= OP_BIT_OR) || op == OP_BIT_NOT ||
                                                     op == OP_INCREMENT || op == OP_DECREMENT);
    if (arithmetic || value.valueType == VT_INTEGER || value.valueType == VT_UINT || value.valueType == VT_DOUBLE)
        return false;
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    const size_t next = m.body.IndexAt(m.instructionOffset) + 1;
    if (next >= instructions.size() || m.branchTargets[instructions[next].offset]) return false;
    const uint8_t opcode = instructions[next].opcode;
    // The store's object may come after the value, swapped under it (getlocal, swap, setslot).
    const bool objectSwappedUnder = (opcode == kOpGetLocal || (opcode >= kOpGetLocal0 && opcode <= kOpGetLocal0 + 3) ||
                                     opcode == kOpGetScopeObject || opcode == kOpGetGlobalScope ||
                                     opcode == kOpFindProperty || opcode == kOpFindPropStrict) &&
                                    next + 1 < instructions.size() && instructions[next + 1].opcode == kOpSwap;
    // One side of c ? a : b is converted to the type both share before the jump to the end.
    const bool store = opcode == kOpSetLocal || (opcode >= kOpSetLocal0 && opcode <= kOpSetLocal3) ||
                       opcode == kOpSetProperty || opcode == kOpInitProperty || opcode == kOpSetSlot ||
                       opcode == kOpSetSuper || opcode == kOpSetGlobalSlot || opcode == kOpJump || objectSwappedUnder;
    // A method returning * or Object returns the value as it is: the conversion is the source's.
    const AS3MethodInfo* method = m.GetMethodInfo();
    const bool numberReturned = opcode == kOpReturnValue && method && method->returnType != 0 &&
                                m.names.Pool().GetMultinameName(method->returnType) == "Number";
    const bool step = opcode == kOpDup || opcode == kOpIncrement || opcode == kOpDecrement ||
                      opcode == kOpIncrementI || opcode == kOpDecrementI;
    return !store && !numberReturned && !step && !IsConversion(opcode);
}

// -x of --x (or of -1) glued would read ---x: the operand goes in parentheses.
std::string PrefixedText(const std::string& symbol, std::string operand)
{
    const char sign = symbol.empty() ? '\0' : symbol.back();
    if ((sign == '-' || sign == '+') && !operand.empty() && operand.front() == sign) operand = "(" + operand + ")";
    return symbol + operand;
}

} // namespace

std::string OperatorSymbol(OperatorCode op) { return CCodeFormatter::GetInstance()->EscapeHtml(OperatorText(op)); }

void BuildUnary(AS3MethodContext& m, OperatorCode op, bool prefix)
{
    std::unique_ptr<CSWFOperand> x = m.PopOperand();
    const uint8_t precedence = OperatorPrecedence(op);
    std::string text = prefix ? PrefixedText(OperatorSymbol(op), x->FormatAsOperand(precedence, true))
                              : x->FormatAsOperand(precedence, false) + OperatorSymbol(op);
    std::unique_ptr<CSWFOperand> node = MakeCappedAs3Operand(std::move(text), VT_NULL, OF_EXPRESSION);
    node->operatorCode = op;
    node->prefix = prefix;
    node->child1 = std::move(x);
    if (op == OP_NOT) node = CSWFOperand::Simplify(std::move(node), false);
    m.PushOperand(std::move(node));
}

void BuildBinary(AS3MethodContext& m, OperatorCode op)
{
    std::unique_ptr<CSWFOperand> right = m.PopOperand();
    std::unique_ptr<CSWFOperand> left = m.PopOperand();
    const uint8_t precedence = OperatorPrecedence(op);
    std::unique_ptr<CSWFOperand> node;
    if (op == OP_SUBTRACT && left->text == "0") {
        // 0 - x is how compilers negate: it reads -x and counts as a plain number.
        node = MakeCappedAs3Operand(PrefixedText("-", right->FormatAsOperand(precedence, true)), VT_DOUBLE, 0);
    } else {
        std::string text = left->FormatAsOperand(precedence, false) + " " + OperatorSymbol(op) + " " +
                           right->FormatAsOperand(precedence, true);
        node = MakeCappedAs3Operand(std::move(text), VT_NULL, OF_EXPRESSION);
    }
    node->operatorCode = op;
    left->ReleaseTextUnder(op);
    node->child1 = std::move(right);
    node->child2 = std::move(left);
    if (precedence == 6 || (precedence == 8 && op != OP_STRICT_EQUAL)) node = CSWFOperand::Simplify(std::move(node), false);
    m.PushOperand(std::move(node));
}

void HandleAdd(AS3MethodContext& m)
{
    if (!m.operands.empty() && kvx::IsIntegerOne(*m.operands.back())) {
        m.PopOperand();
        ApplyIncrement(m, false);
        return;
    }
    BuildBinary(m, OP_ADD);
}

void HandleSubtract(AS3MethodContext& m)
{
    if (!m.operands.empty() && kvx::IsIntegerOne(*m.operands.back())) {
        m.PopOperand();
        ApplyIncrement(m, true);
        return;
    }
    BuildBinary(m, OP_SUBTRACT);
}

void HandleBinaryOperator(AS3MethodContext& m) { BuildBinary(m, OperatorCode(m.Argument())); }

void HandlePrefixOperator(AS3MethodContext& m) { BuildUnary(m, OperatorCode(m.Argument()), true); }

void HandleIncrement(AS3MethodContext& m) { ApplyNumericStep(m, false); }

void HandleDecrement(AS3MethodContext& m) { ApplyNumericStep(m, true); }

std::string StepText(const std::string& target, const CSWFOperand& step, bool decrement)
{
    const char* op = decrement ? "--" : "++";
    std::string text = step.stepFirst ? op + target : target + op;
    kvx::CapExpressionText(text);
    return text;
}

std::unique_ptr<CSWFOperand> MakeStepOperand(std::unique_ptr<CSWFOperand> target, bool decrement, bool prefix)
{
    const std::string op = decrement ? "--" : "++";
    std::unique_ptr<CSWFOperand> step =
        MakeCappedAs3Operand(prefix ? op + target->text : target->text + op, VT_INTEGER, OF_EXPRESSION | OF_SIDE_EFFECT);
    kvx::CapExpressionText(step->text);
    step->operatorCode = decrement ? OP_DECREMENT : OP_INCREMENT;
    step->prefix = prefix;
    step->child1 = std::move(target);
    return step;
}

void HandleIsType(AS3MethodContext& m)
{
    const AS3Multiname type = m.names.Pool().GetMultiname(m.ReadU30());
    m.PushOperand(MakeCappedAs3Operand(m.names.FormatTypeText(type), VT_OBJECT, 0));
    BuildBinary(m, OP_IS);
}

void HandleAsType(AS3MethodContext& m)
{
    m.PushOperand(MakeCappedAs3Operand(m.names.ResolveName(m.ReadU30()), VT_OBJECT, OF_ENUMERATION));
    BuildBinary(m, OP_AS);
}

void HandleTypeOf(AS3MethodContext& m)
{
    std::unique_ptr<CSWFOperand> x = m.PopOperand();
    std::unique_ptr<CSWFOperand> node = MakeCappedAs3Operand("typeof(" + x->text + ")", VT_NULL, OF_SIDE_EFFECT);
    node->operatorCode = OP_TYPEOF;
    node->arguments.push_back(std::move(x));
    m.PushOperand(std::move(node));
}

void HandleConvert(AS3MethodContext& m)
{
    const char* call = SourceConversionType(m);
    const bool source = IsSourceNumberConversion(m);
    // A String or Boolean the compiler made a number (to store it, or as a
    // side of || and &&): strict mode converts one only by a call.
    const bool needsCall = m.opcode == kOpConvertD && !source && !m.operands.empty() &&
                           (IsStringTyped(m.TopOperand()) || IsBooleanTyped(m.TopOperand()));
    if (!call && (needsCall || source)) {
        const std::unique_ptr<CSWFOperand> value = m.PopOperand();
        // A compiler types +s as the String s is, and converts Number(s) alone;
        // Number(x) of any other value is a call, +x a conversion.
        const bool text = needsCall || IsStringTyped(*value);
        std::string converted = text ? "Number(" + value->text + ")"
                                     : PrefixedText("+", value->FormatAsOperand(OperatorPrecedence(OP_NOT), true));
        m.PushOperand(MakeCappedAs3Operand(std::move(converted), VT_DOUBLE, OF_SIDE_EFFECT));
        return;
    }
    if (call && !m.operands.empty()) {
        const std::unique_ptr<CSWFOperand> value = m.PopOperand();
        m.PushOperand(MakeCappedAs3Operand(std::string(call) + "(" + value->text + ")", OperandValueType(m.Argument()),
                               OF_SIDE_EFFECT));
        return;
    }
    CSWFOperand& top = m.TopOperand();
    top.valueType = OperandValueType(m.Argument());
    if (top.valueType == VT_OBJECT) top.flags |= OF_ENUMERATION;
}

void HandleCoerce(AS3MethodContext& m)
{
    const AS3Multiname type = m.names.Pool().GetMultiname(m.ReadU30());
    CSWFOperand& top = m.TopOperand();
    top.valueType = VT_TYPED;
    top.typeName = m.names.FormatTypeText(type);
    kvx::CapExpressionText(top.typeName);
}

} // namespace kvx
