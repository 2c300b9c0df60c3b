// Conditional branches, the jump, lookupswitch, throw and the returns: flat
// statements for the structuring passes, and the candidates for c ? a : b.
#include "as3/branch_handlers.h"
#include "as3/as3_operand.h"
#include "as3/operator_handlers.h"

#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>
#include <utility>

namespace kvx {

namespace {

// Appends the branch statement "if (condition) goto target".
void AppendBranch(AS3MethodContext& m, uint8_t code, std::unique_ptr<CSWFOperand> condition, int32_t offset)
{
    const int64_t target = int64_t(m.Pc()) + offset;
    std::string text = "if (" + condition->text + ") goto " + std::to_string(target);
    CSWFStatement* statement =
        m.AddStatement(SK_PLAIN, code, uint32_t(m.instructionOffset), std::move(text), uint32_t(target));
    statement->children.push_back(std::move(condition));
    // A jump that ends right at the target may close the first value of c ? a : b.
    const int64_t before = target - kJumpSize;
    if (before >= 0 && before < int64_t(m.code.size()) && m.code[size_t(before)] == kOpJump)
        m.candidates.push_back({m.operands.size(), target - 5, std::prev(m.program.end()), m.blockStatements});
}

// The name of the method's return type; empty when it has none (*).
std::string ReturnTypeName(const AS3MethodContext& m)
{
    const AS3MethodInfo* method = m.GetMethodInfo();
    return method && method->returnType != 0 ? m.names.Pool().GetMultinameName(method->returnType) : std::string();
}

bool ReturnsVoid(const AS3MethodContext& m) { return ReturnTypeName(m) == "void"; }

// The player turns the returned value into the return type; a namespace
// returned as a String needs source to say so.
void ConvertReturned(const AS3MethodContext& m, CSWFOperand& value)
{
    if (value.valueType == VT_TYPED && value.typeName == "Namespace" && ReturnTypeName(m) == "String")
        value.text = "String(" + value.text + ")";
}

} // namespace

void BuildConditionalBranch(AS3MethodContext& m, OperatorCode op, bool negate, uint8_t code, int32_t offset)
{
    std::unique_ptr<CSWFOperand> right = m.PopOperand();
    std::unique_ptr<CSWFOperand> left = m.PopOperand();
    const uint8_t precedence = OperatorPrecedence(op);
    std::string text = left->FormatAsOperand(precedence, false) + " " + OperatorSymbol(op) + " " +
                       right->FormatAsOperand(precedence, true);
    std::unique_ptr<CSWFOperand> condition = MakeCappedAs3Operand(std::move(text), VT_NULL, OF_EXPRESSION);
    condition->operatorCode = op;
    condition->child1 = std::move(right);
    condition->child2 = std::move(left);
    if (negate) {
        std::unique_ptr<CSWFOperand> negation = MakeCappedAs3Operand("!(" + condition->text + ")", VT_NULL, OF_EXPRESSION);
        negation->operatorCode = OP_NOT;
        negation->child1 = std::move(condition);
        condition = std::move(negation);
    }
    AppendBranch(m, code, std::move(condition), offset);
}

void HandleBranchIf(AS3MethodContext& m)
{
    const int32_t offset = m.ReadS24();
    BuildConditionalBranch(m, OperatorCode(m.Argument()), false, m.opcode, offset);
}

void HandleBranchIfNot(AS3MethodContext& m)
{
    const int32_t offset = m.ReadS24();
    BuildConditionalBranch(m, OperatorCode(m.Argument()), true, m.opcode, offset);
}

void HandleIfTrue(AS3MethodContext& m)
{
    const int32_t offset = m.ReadS24();
    AppendBranch(m, m.opcode, m.PopOperand(), offset);
}

void HandleIfFalse(AS3MethodContext& m)
{
    const int32_t offset = m.ReadS24();
    std::unique_ptr<CSWFOperand> value = m.PopOperand();
    std::unique_ptr<CSWFOperand> condition =
        MakeCappedAs3Operand("!" + value->FormatAsOperand(OperatorPrecedence(OP_NOT), false), VT_NULL, OF_EXPRESSION);
    condition->operatorCode = OP_NOT;
    condition->child1 = std::move(value);
    AppendBranch(m, m.opcode, std::move(condition), offset);
}

void HandleJump(AS3MethodContext& m)
{
    const int32_t offset = m.ReadS24();
    const int64_t target = int64_t(m.Pc()) + offset;
    // The jump just before the target of the innermost candidate, with one value
    // more on the stack than at the branch: the end of the first value of c ? a : b.
    // (A value left over from before, under a return, is no such value.)
    if (!m.candidates.empty() && m.candidates.back().marker == int64_t(m.Pc()) - 5 &&
        m.candidates.back().depth + 1 == m.operands.size() && m.candidates.back().blocks == m.blockStatements) {
        const StatementProgram::Pos branch = m.candidates.back().branch;
        m.candidates.pop_back();
        m.openConditionals.push_back({uint32_t(m.instructionOffset), target, branch, ++m.expressionsOpened});
        (*branch)->kind = SK_HIDDEN;
        (*branch)->code = 0;
        return;
    }
    m.AddStatement(SK_PLAIN, kOpJump, uint32_t(m.instructionOffset), "// Jump to " + std::to_string(target),
                 uint32_t(target));
}

void HandleLabel(AS3MethodContext& m)
{
    m.AddStatement(SK_PLAIN, m.opcode, uint32_t(m.instructionOffset), "// label", uint32_t(m.Pc()));
}

void HandleLookupSwitch(AS3MethodContext& m)
{
    const As3LookupSwitch operands = m.ReadLookupSwitch();
    std::unique_ptr<CSWFOperand> index = m.PopOperand();
    std::string text = "switch(" + index->text + ") branch count is:<" + std::to_string(operands.caseCount) + ">[";
    for (size_t i = 0; i < operands.caseOffsets.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(operands.caseOffsets[i]);
        // A hostile count builds no more than the cap keeps.
        if (text.size() > kvx::ExpressionTextCap()) break;
    }
    text += "] default offset is:<" + std::to_string(operands.defaultOffset) + ">";
    const int64_t target = int64_t(m.instructionOffset) + operands.defaultOffset;
    CSWFStatement* statement =
        m.AddStatement(SK_PLAIN, m.opcode, uint32_t(m.instructionOffset), std::move(text), uint32_t(target));
    statement->children.push_back(std::move(index));
}

void HandleThrow(AS3MethodContext& m)
{
    std::unique_ptr<CSWFOperand> value = m.PopOperand();
    CSWFStatement* statement =
        m.AddStatement(SK_PLAIN, m.opcode, uint32_t(m.instructionOffset), "throw " + value->text, uint32_t(m.Pc()));
    statement->children.push_back(std::move(value));
}

void HandleReturnVoid(AS3MethodContext& m)
{
    // Compilers leave the value of a last call on the stack instead of
    // popping it before the return: the call is still a statement.
    for (std::unique_ptr<CSWFOperand>& left : m.operands) {
        if (!left->HasSideEffect()) continue;
        CSWFStatement* call = m.AddStatement(SK_PLAIN, kOpPop, uint32_t(m.instructionOffset), left->text, uint32_t(m.Pc()));
        call->children.push_back(std::move(left));
    }
    m.operands.clear();
    m.AddStatement(SK_PLAIN, kOpReturnVoid, uint32_t(m.instructionOffset), kvx::Keyword("return"), uint32_t(m.Pc()));
}

void HandleReturnValue(AS3MethodContext& m)
{
    // Older compilers return a value from a void method (return f();), which
    // the player drops and source may not say: the value is a statement.
    if (ReturnsVoid(m)) {
        HandleReturnVoid(m);
        return;
    }
    std::unique_ptr<CSWFOperand> value = m.PopOperand();
    ConvertReturned(m, *value);
    CSWFStatement* statement = m.AddStatement(SK_PLAIN, m.opcode, uint32_t(m.instructionOffset),
                                            kvx::Keyword("return") + " " + value->text, uint32_t(m.Pc()));
    statement->children.push_back(std::move(value));
}

} // namespace kvx
