// What the decode loop closes when pc reaches a recorded end offset.
#include "as2/action_handlers.h"

#include "as2/action_codes.h"
#include "as2/block_ends.h"
#include "as2/expression_builders.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <algorithm>

namespace kvx {

namespace {

// The statements of one branch of a conditional expression as one
// comma-separated text; they are hidden, since the expression now shows them.
std::string JoinBranch(StatementList::iterator from, StatementList::iterator to, StatementList::iterator end)
{
    std::string joined;
    for (StatementList::iterator node = from; node != to && node != end; ++node) {
        CSWFStatement& statement = **node;
        if (statement.kind == SK_HIDDEN) continue;
        const std::string& text = statement.text;
        if (statement.kind == SK_FUNCTION_LITERAL) {
            joined = text + ", ";
            break;
        }
        const std::string_view line(text);
        if (line.size() > 2 && line.front() == '(' && line.ends_with(");"))
            kvx::AppendCapped(joined, line.substr(1, line.size() - 3));
        else
            kvx::AppendCapped(joined, line.substr(0, line.empty() ? 0 : line.size() - 1));
        kvx::AppendCapped(joined, ", ");
        statement.kind = SK_HIDDEN;
    }
    if (joined.ends_with(", ")) joined.resize(joined.size() - 2);
    kvx::CapExpressionText(joined);
    return joined;
}

// Puts what a branch did before its value: (statements, value). A value
// alone keeps its text: its own operator decides its parentheses.
void PrefixBranchValue(CSWFOperand& value, const std::string& joined)
{
    if (joined.empty()) return;
    std::string text = "(";
    kvx::AppendCapped(text, joined);
    if (joined != value.text && value.text != Keyword("undefined")) {
        kvx::AppendCapped(text, ", ");
        kvx::AppendCapped(text, value.text);
    }
    kvx::AppendCapped(text, ")");
    kvx::CapExpressionText(text);
    value.text = std::move(text);
    // The parenthesised list binds as tightly as a name.
    value.operatorCode = OP_NONE;
}

// One of the three parts of c ? a : b: in parentheses only when it binds as
// loosely as the conditional (an assignment, another conditional).
void AppendConditionalPart(std::string& out, const CSWFOperand& part)
{
    if (part.IsPlainValue())
        kvx::AppendCapped(out, InsertedText(part));
    else
        part.AppendAsOperand(out, OperatorPrecedence(OP_CONDITIONAL), true);
}

} // namespace

namespace as2 {

namespace {

void DeclareRegistersStoredByValue(ActionContext& cx, const FunctionEntry& entry);
void JoinConditionalExpression(ActionContext& cx);

void CloseFunctionBodies(ActionContext& cx)
{
    while (!cx.FunctionStack.empty() && cx.FunctionStack.back().endOffset == cx.pc) {
        FunctionEntry& entry = cx.FunctionStack.back();
        if (cx.TellTargetDepth > entry.tellTargetDepth) {
            const std::string comment = kvx::Comment("// End of TellTarget");
            for (int open = entry.tellTargetDepth; open < cx.TellTargetDepth; ++open)
                cx.AddStatement(SK_END_TELL_TARGET, kActionSetTarget, cx.ActionStart, comment, cx.pc);
            cx.TellTargetDepth = 0;
        }
        DeclareRegistersStoredByValue(cx, entry);
        cx.AddEndStatement(SK_END_FUNCTION, "// End of the function");
        while (cx.operandStack.size() > entry.stackFloor) cx.operandStack.pop_back();
        cx.ClassRecord.PrototypeRegister = entry.prototypeRegister;
        cx.ClassRecord.ConstructorRegister = entry.constructorRegister;
        cx.FunctionNameSet.resize(cx.FunctionNameSet.size() - std::min(entry.namesAdded, cx.FunctionNameSet.size()));
        for (CSWFOperand& reg : cx.registers)
            if (!reg.IsUnset()) reg = CSWFOperand();
        for (auto& [number, value] : entry.savedRegisters) cx.registers[number] = std::move(value);
        cx.FunctionStack.pop_back();
        if (cx.ClassMode) --cx.ClassFunctionDepth;
    }
}

void DeclareRegistersStoredByValue(ActionContext& cx, const FunctionEntry& entry)
{
    if (entry.declaredByValue.empty() || !entry.opening) return;
    std::string names;
    for (const std::string& name : entry.declaredByValue) {
        if (!names.empty()) names += ", ";
        names += name;
    }
    StatementList& statements = cx.statementProgram.Statements();
    auto opening = statements.end();
    while (opening != statements.begin() && (--opening)->get() != entry.opening) {
    }
    if (opening->get() != entry.opening) return;
    // At the opening's offset: a loop at the body's first action does not take it in.
    cx.statementProgram.Insert(std::next(opening), SK_PLAIN, kActionDefineLocal, entry.opening->offset,
                            kvx::JoinText({kvx::Keyword("var"), " ", names, ";"}), entry.opening->target);
}

void CloseConditionalExpressions(ActionContext& cx)
{
    while (!cx.PendingConditionals.empty() && cx.PendingConditionals.back().endOffset == cx.pc) JoinConditionalExpression(cx);
}

// c ? a : b is compiled as: If c to the true branch, the false branch, a
// Jump over the true branch, the true branch. The Jump handler hid the If;
// here, at the Jump's target, both values are on the stack.
void JoinConditionalExpression(ActionContext& cx)
{
    const PendingConditional pending = cx.PendingConditionals.back();
    if (cx.operandStack.size() != pending.jumpDepth + 1) cx.pcodeNote = ActionContext::kUnpairedJoinNote;
    const StatementList::iterator falseBranch = cx.FindStatementFromEnd(pending.ifOffset);
    const StatementList::iterator trueBranch = cx.FindStatementFromEnd(pending.jumpOffset);
    const StatementList::iterator after = cx.FindStatementFromEnd(pending.endOffset);
    const std::string falseJoined = JoinBranch(falseBranch, trueBranch, cx.statementProgram.end());
    const std::string trueJoined = JoinBranch(trueBranch, after, cx.statementProgram.end());

    // Crafted code can complete more expressions than If actions recorded:
    // the condition then reads as a missing operand.
    std::unique_ptr<CSWFOperand> condition;
    if (!cx.ConditionalCandidates.ifStatements.empty()) {
        const CSWFStatement* ifStatement = cx.ConditionalCandidates.ifStatements.back();
        cx.ConditionalCandidates.ifStatements.pop_back();
        if (ifStatement && !ifStatement->children.empty() && ifStatement->children.front())
            condition = ifStatement->children.front()->Clone();
    }
    if (!condition) {
        condition = std::make_unique<CSWFOperand>();
        condition->text = "null";
    }
    std::unique_ptr<CSWFOperand> whenTrue = cx.PopOperand();
    std::unique_ptr<CSWFOperand> whenFalse = cx.PopOperand();
    PrefixBranchValue(*whenTrue, trueJoined);
    PrefixBranchValue(*whenFalse, falseJoined);

    auto node = std::make_unique<CSWFOperand>();
    node->operatorCode = OP_CONDITIONAL;
    node->flags = OF_EXPRESSION;
    AppendConditionalPart(node->text, *condition);
    kvx::AppendCapped(node->text, " ? ");
    AppendConditionalPart(node->text, *whenTrue);
    kvx::AppendCapped(node->text, " : ");
    AppendConditionalPart(node->text, *whenFalse);
    kvx::CapExpressionText(node->text);
    node->child1 = std::move(condition);
    node->child2 = std::move(whenTrue);
    node->child3 = std::move(whenFalse);
    cx.PushOperand(std::move(node));
    cx.PendingConditionals.pop_back();
}

void CloseTryRecords(ActionContext& cx)
{
    while (!cx.PendingTryRecords.empty()) {
        const TryRecord& record = cx.PendingTryRecords.back();
        if (record.tryEnd == cx.pc) {
            // The Jump over the catch block ends the try body; the blocks
            // replace it. Without a catch there is nothing to jump over: a
            // Jump there is the body's own (a break, a continue).
            StatementList& statements = cx.statementProgram.Statements();
            const bool jumpsOverCatch = record.catchEnd != record.tryEnd && !statements.empty() &&
                                        statements.back()->code == kActionJump &&
                                        statements.back()->target == record.catchEnd;
            if (jumpsOverCatch) statements.back()->code = 0;
            cx.AddEndStatement(SK_END_TRY, "// End of try");
            if (record.catchEnd != record.tryEnd) {
                CSWFStatement* head =
                    cx.AddStatement(SK_CATCH, 0, cx.pc, Keyword("catch") + " (" + record.caughtName + ")", cx.pc);
                if (record.catchInRegister) cx.pendingCatchName = {head, record.catchRegister};
            } else if (record.finallyEnd != record.tryEnd)
                cx.AddStatement(SK_FINALLY, 0, cx.pc, Keyword("finally"), cx.pc);
        }
        if (record.catchEnd != record.tryEnd && record.catchEnd == cx.pc) {
            cx.AddEndStatement(SK_END_CATCH, "// End of catch");
            if (record.finallyEnd != record.catchEnd) cx.AddStatement(SK_FINALLY, 0, cx.pc, Keyword("finally"), cx.pc);
        }
        if (record.finallyEnd != record.catchEnd && record.finallyEnd == cx.pc)
            cx.AddEndStatement(SK_END_FINALLY, "// End of finally");
        if (record.finallyEnd != cx.pc) break;
        cx.PendingTryRecords.pop_back();
    }
}

void CloseWithBlocks(ActionContext& cx)
{
    while (!cx.PendingWithEnds.empty() && cx.PendingWithEnds.back() == cx.pc) {
        cx.AddEndStatement(SK_END_WITH, "// End of with");
        cx.PendingWithEnds.pop_back();
    }
}

void CloseLogicalOperators(ActionContext& cx)
{
    while (!cx.PendingLogicalTargets.empty() && !cx.PendingLogicalOperators.empty() && cx.PendingLogicalTargets.back() == cx.pc) {
        BuildBinaryOperation(cx, static_cast<OperatorCode>(cx.PendingLogicalOperators.back()), false);
        cx.PendingLogicalTargets.pop_back();
        cx.PendingLogicalOperators.pop_back();
    }
}

} // namespace

} // namespace as2

void as2::CloseBlocksEndingAtPc(ActionContext& cx)
{
    CloseFunctionBodies(cx);
    CloseConditionalExpressions(cx);
    CloseTryRecords(cx);
    CloseWithBlocks(cx);
    CloseLogicalOperators(cx);
}

} // namespace kvx
