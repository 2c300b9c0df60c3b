// Conditional branches, the jump, lookupswitch, throw and the returns: flat
// statements for the structuring passes, and the candidates for c ? a : b.
#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>
#include <utility>

namespace kvx {

void CAS3Decompiler::AppendBranch(uint8_t code, std::unique_ptr<CSWFOperand> condition, int32_t offset)
{
    const int64_t target = int64_t(Pc()) + offset;
    std::string text = "if (" + condition->text + ") goto " + std::to_string(target);
    CSWFStatement* statement =
        AddStatement(SK_PLAIN, code, uint32_t(instructionOffset_), std::move(text), uint32_t(target));
    statement->children.push_back(std::move(condition));
    // A jump that ends right at the target may close the first value of c ? a : b.
    const int64_t before = target - kJumpSize;
    if (before >= 0 && before < int64_t(code_.size()) && code_[size_t(before)] == kOpJump)
        candidates_.push_back({stack_.size(), target - 5, std::prev(program_.end()), blockStatements_});
}

void CAS3Decompiler::BuildConditionalBranch(OperatorCode op, bool negate, uint8_t code, int32_t offset)
{
    std::unique_ptr<CSWFOperand> right = PopOperand();
    std::unique_ptr<CSWFOperand> left = PopOperand();
    const uint8_t precedence = OperatorPrecedence(op);
    std::string text = left->FormatAsOperand(precedence, false) + " " + OperatorSymbol(op) + " " +
                       right->FormatAsOperand(precedence, true);
    std::unique_ptr<CSWFOperand> condition = NewOperand(std::move(text), VT_NULL, OF_EXPRESSION);
    condition->operatorCode = op;
    condition->child1 = std::move(right);
    condition->child2 = std::move(left);
    if (negate) {
        std::unique_ptr<CSWFOperand> negation = NewOperand("!(" + condition->text + ")", VT_NULL, OF_EXPRESSION);
        negation->operatorCode = OP_NOT;
        negation->child1 = std::move(condition);
        condition = std::move(negation);
    }
    AppendBranch(code, std::move(condition), offset);
}

void CAS3Decompiler::HandleBranchIf()
{
    const int32_t offset = ReadS24();
    BuildConditionalBranch(OperatorCode(Row().argument), false, opcode_, offset);
}

void CAS3Decompiler::HandleBranchIfNot()
{
    const int32_t offset = ReadS24();
    BuildConditionalBranch(OperatorCode(Row().argument), true, opcode_, offset);
}

void CAS3Decompiler::HandleIfTrue()
{
    const int32_t offset = ReadS24();
    AppendBranch(opcode_, PopOperand(), offset);
}

void CAS3Decompiler::HandleIfFalse()
{
    const int32_t offset = ReadS24();
    std::unique_ptr<CSWFOperand> value = PopOperand();
    std::unique_ptr<CSWFOperand> condition =
        NewOperand("!" + value->FormatAsOperand(OperatorPrecedence(OP_NOT), false), VT_NULL, OF_EXPRESSION);
    condition->operatorCode = OP_NOT;
    condition->child1 = std::move(value);
    AppendBranch(opcode_, std::move(condition), offset);
}

void CAS3Decompiler::HandleJump()
{
    const int32_t offset = ReadS24();
    const int64_t target = int64_t(Pc()) + offset;
    // The jump just before the target of the innermost candidate, with one value
    // more on the stack than at the branch: the end of the first value of c ? a : b.
    // (A value left over from before, under a return, is no such value.)
    if (!candidates_.empty() && candidates_.back().marker == int64_t(Pc()) - 5 &&
        candidates_.back().depth + 1 == stack_.size() && candidates_.back().blocks == blockStatements_) {
        const StatementPos branch = candidates_.back().branch;
        candidates_.pop_back();
        openConditionals_.push_back({uint32_t(instructionOffset_), target, branch, ++expressionsOpened_});
        (*branch)->kind = SK_HIDDEN;
        (*branch)->code = 0;
        return;
    }
    AddStatement(SK_PLAIN, kOpJump, uint32_t(instructionOffset_), "// Jump to " + std::to_string(target),
                 uint32_t(target));
}

void CAS3Decompiler::HandleLabel()
{
    AddStatement(SK_PLAIN, opcode_, uint32_t(instructionOffset_), "// label", uint32_t(Pc()));
}

As3LookupSwitch CAS3Decompiler::ReadLookupSwitch() { return cursor_.LookupSwitch(); }

void CAS3Decompiler::HandleLookupSwitch()
{
    const As3LookupSwitch operands = ReadLookupSwitch();
    std::unique_ptr<CSWFOperand> index = PopOperand();
    std::string text = "switch(" + index->text + ") branch count is:<" + std::to_string(operands.caseCount) + ">[";
    for (size_t i = 0; i < operands.caseOffsets.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(operands.caseOffsets[i]);
        // A hostile count builds no more than the cap keeps.
        if (text.size() > kvx::ExpressionTextCap()) break;
    }
    text += "] default offset is:<" + std::to_string(operands.defaultOffset) + ">";
    const int64_t target = int64_t(instructionOffset_) + operands.defaultOffset;
    CSWFStatement* statement =
        AddStatement(SK_PLAIN, opcode_, uint32_t(instructionOffset_), std::move(text), uint32_t(target));
    statement->children.push_back(std::move(index));
}

void CAS3Decompiler::HandleThrow()
{
    std::unique_ptr<CSWFOperand> value = PopOperand();
    CSWFStatement* statement =
        AddStatement(SK_PLAIN, opcode_, uint32_t(instructionOffset_), "throw " + value->text, uint32_t(Pc()));
    statement->children.push_back(std::move(value));
}

void CAS3Decompiler::HandleReturnVoid()
{
    // Compilers leave the value of a last call on the stack instead of
    // popping it before the return: the call is still a statement.
    for (std::unique_ptr<CSWFOperand>& left : stack_) {
        if (!left->HasSideEffect()) continue;
        CSWFStatement* call = AddStatement(SK_PLAIN, kOpPop, uint32_t(instructionOffset_), left->text, uint32_t(Pc()));
        call->children.push_back(std::move(left));
    }
    stack_.clear();
    AddStatement(SK_PLAIN, kOpReturnVoid, uint32_t(instructionOffset_), kvx::Keyword("return"), uint32_t(Pc()));
}

bool CAS3Decompiler::ReturnsVoid() const
{
    const AS3MethodInfo* method = context_.GetMethodInfo();
    return method && method->returnType != 0 && Pool().GetMultinameName(method->returnType) == "void";
}

void CAS3Decompiler::HandleReturnValue()
{
    // Older compilers return a value from a void method (return f();), which
    // the player drops and source may not say: the value is a statement.
    if (ReturnsVoid()) {
        HandleReturnVoid();
        return;
    }
    std::unique_ptr<CSWFOperand> value = PopOperand();
    CSWFStatement* statement = AddStatement(SK_PLAIN, opcode_, uint32_t(instructionOffset_),
                                            kvx::Keyword("return") + " " + value->text, uint32_t(Pc()));
    statement->children.push_back(std::move(value));
}

} // namespace kvx
