// Handlers of the arithmetic, comparison and type operations, and the two
// builders every operator goes through.
#include "as3/as3_decompiler.h"
#include "as3/as3_operand.h"

#include "script/expression_text.h"
#include "as3/abc_file.h"
#include "as3/conversion_type.h"
#include "as3/opcode_codes.h"

#include <string_view>
#include <utility>
#include <vector>

namespace kvx {

void CAS3Decompiler::BuildUnary(OperatorCode op, bool prefix)
{
    std::unique_ptr<CSWFOperand> x = PopOperand();
    const uint8_t precedence = OperatorPrecedence(op);
    std::string text = prefix ? OperatorSymbol(op) + x->FormatAsOperand(precedence, true)
                              : x->FormatAsOperand(precedence, false) + OperatorSymbol(op);
    std::unique_ptr<CSWFOperand> node = NewOperand(std::move(text), VT_NULL, OF_EXPRESSION);
    node->operatorCode = op;
    node->prefix = prefix;
    node->child1 = std::move(x);
    if (op == OP_NOT) node = CSWFOperand::Simplify(std::move(node));
    PushOperand(std::move(node));
}

void CAS3Decompiler::BuildBinary(OperatorCode op)
{
    std::unique_ptr<CSWFOperand> right = PopOperand();
    std::unique_ptr<CSWFOperand> left = PopOperand();
    const uint8_t precedence = OperatorPrecedence(op);
    std::unique_ptr<CSWFOperand> node;
    if (op == OP_SUBTRACT && left->text == "0") {
        // 0 - x is how compilers negate: it reads -x and counts as a plain number.
        node = NewOperand("-" + right->FormatAsOperand(precedence, true), VT_DOUBLE, 0);
    } else {
        std::string text = left->FormatAsOperand(precedence, false) + " " + OperatorSymbol(op) + " " +
                           right->FormatAsOperand(precedence, true);
        node = NewOperand(std::move(text), VT_NULL, OF_EXPRESSION);
    }
    node->operatorCode = op;
    left->ReleaseTextUnder(op);
    node->child1 = std::move(right);
    node->child2 = std::move(left);
    if (precedence == 6 || (precedence == 8 && op != OP_STRICT_EQUAL)) node = CSWFOperand::Simplify(std::move(node));
    PushOperand(std::move(node));
}

void CAS3Decompiler::ApplyIncrement(bool decrement)
{
    if (TopOperand().IsExpression()) {
        PushOperand(NewInteger(1));
        BuildBinary(decrement ? OP_SUBTRACT : OP_ADD);
        return;
    }
    BuildUnary(decrement ? OP_DECREMENT : OP_INCREMENT, false);
    // The node keeps its operator and child so that a store can tell x++ from
    // x = x + 1; any other use prints the sum.
    CSWFOperand& node = *stack_.back();
    node.text = "(" + node.child1->text + (decrement ? " - 1)" : " + 1)");
    kvx::CapExpressionText(node.text);
    node.pendingStep = true;
}

void CAS3Decompiler::HandleAdd()
{
    if (!stack_.empty() && kvx::IsIntegerOne(*stack_.back())) {
        PopOperand();
        ApplyIncrement(false);
        return;
    }
    BuildBinary(OP_ADD);
}

void CAS3Decompiler::HandleSubtract()
{
    if (!stack_.empty() && kvx::IsIntegerOne(*stack_.back())) {
        PopOperand();
        ApplyIncrement(true);
        return;
    }
    BuildBinary(OP_SUBTRACT);
}

void CAS3Decompiler::HandleBinaryOperator() { BuildBinary(OperatorCode(Row().argument)); }

void CAS3Decompiler::HandlePrefixOperator() { BuildUnary(OperatorCode(Row().argument), true); }

void CAS3Decompiler::HandleIncrement() { ApplyNumericStep(false); }

void CAS3Decompiler::HandleDecrement() { ApplyNumericStep(true); }

void CAS3Decompiler::ApplyNumericStep(bool decrement)
{
    // x++ keeps the old value converted to a number (convert_d, increment);
    // ++x steps the value as it is.
    const size_t at = body_.IndexAt(instructionOffset_);
    const bool converted = at > 0 && body_.Instructions()[at - 1].opcode == kOpConvertD;
    ApplyIncrement(decrement);
    TopOperand().numericStep = true;
    TopOperand().stepFirst = !converted;
}

std::string CAS3Decompiler::StepText(const std::string& target, const CSWFOperand& step, bool decrement) const
{
    const char* op = decrement ? "--" : "++";
    std::string text = step.stepFirst ? op + target : target + op;
    kvx::CapExpressionText(text);
    return text;
}

void CAS3Decompiler::HandleIsType()
{
    const AS3Multiname type = Pool().GetMultiname(ReadU30());
    PushOperand(NewOperand(FormatTypeText(type), VT_OBJECT, 0));
    BuildBinary(OP_IS);
}

void CAS3Decompiler::HandleAsType()
{
    PushOperand(NewOperand(ResolveName(ReadU30()), VT_OBJECT, OF_ENUMERATION));
    BuildBinary(OP_AS);
}

void CAS3Decompiler::HandleTypeOf()
{
    std::unique_ptr<CSWFOperand> x = PopOperand();
    std::unique_ptr<CSWFOperand> node = NewOperand("typeof(" + x->text + ")", VT_NULL, OF_SIDE_EFFECT);
    node->operatorCode = OP_TYPEOF;
    node->arguments.push_back(std::move(x));
    PushOperand(std::move(node));
}

namespace {

// The type a convert instruction converts to, as the call of its name reads
// (String(x)); null for other opcodes. Coercions are the compilers' own.
const char* ConversionCallType(uint8_t opcode)
{
    return opcode == kOpConvertS || (opcode >= kOpConvertI && opcode <= kOpConvertB) ? ConversionType(opcode) : nullptr;
}

} // namespace

const char* CAS3Decompiler::SourceConversionType() const
{
    // Compilers convert a value once, to the type its store, return, key
    // or index needs. A conversion beside one to another type is the
    // source's call: Number(String(x)), where strict mode refuses an
    // implicit String to Number.
    const char* type = ConversionCallType(opcode_);
    if (!type) return nullptr;
    const std::vector<As3Instruction>& instructions = body_.Instructions();
    const size_t at = body_.IndexAt(instructionOffset_);
    auto convertsTwice = [&](size_t first) {
        if (first + 1 >= instructions.size() || branchTargets_[instructions[first + 1].offset]) return false;
        const char* before = ConversionCallType(instructions[first].opcode);
        const char* after = ConversionCallType(instructions[first + 1].opcode);
        return before && after && std::string_view(before) != after;
    };
    return (at > 0 && convertsTwice(at - 1)) || convertsTwice(at) ? type : nullptr;
}

void CAS3Decompiler::HandleConvert()
{
    if (const char* call = SourceConversionType(); call && !stack_.empty()) {
        const std::unique_ptr<CSWFOperand> value = PopOperand();
        PushOperand(NewOperand(std::string(call) + "(" + value->text + ")", OperandValueType(Row().argument),
                               OF_SIDE_EFFECT));
        return;
    }
    CSWFOperand& top = TopOperand();
    top.valueType = OperandValueType(Row().argument);
    if (top.valueType == VT_OBJECT) top.flags |= OF_ENUMERATION;
}

void CAS3Decompiler::HandleCoerce()
{
    const AS3Multiname type = Pool().GetMultiname(ReadU30());
    CSWFOperand& top = TopOperand();
    top.valueType = VT_TYPED;
    top.typeName = FormatTypeText(type);
    kvx::CapExpressionText(top.typeName);
}

} // namespace kvx
