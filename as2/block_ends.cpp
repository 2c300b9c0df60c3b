// What the decode loop closes when pc reaches a recorded end offset.
#include "as2/action_decompiler.h"

#include "script/expression_text.h"
#include "script/source_text.h"
#include "as2/action_codes.h"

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

void CSWFActionDecompiler::CloseBlocksEndingAtPc()
{
    CloseFunctionBodies();
    CloseConditionalExpressions();
    CloseTryRecords();
    CloseWithBlocks();
    CloseLogicalOperators();
}

void CSWFActionDecompiler::CloseFunctionBodies()
{
    while (!FunctionStack.empty() && FunctionStack.back().endOffset == pc) {
        FunctionEntry& entry = FunctionStack.back();
        if (TellTargetDepth > entry.tellTargetDepth) {
            const std::string comment = kvx::Comment("// End of TellTarget");
            for (int open = entry.tellTargetDepth; open < TellTargetDepth; ++open)
                AddStatement(SK_END_TELL_TARGET, kActionSetTarget, ActionStart, comment, pc);
            TellTargetDepth = 0;
        }
        DeclareRegistersStoredByValue(entry);
        AddEndStatement(SK_END_FUNCTION, "// End of the function");
        while (operandStack.size() > entry.stackFloor) operandStack.pop_back();
        ClassRecord.PrototypeRegister = entry.prototypeRegister;
        ClassRecord.ConstructorRegister = entry.constructorRegister;
        FunctionNameSet.resize(FunctionNameSet.size() - std::min(entry.namesAdded, FunctionNameSet.size()));
        for (CSWFOperand& reg : registers)
            if (!reg.IsUnset()) reg = CSWFOperand();
        for (auto& [number, value] : entry.savedRegisters) registers[number] = std::move(value);
        FunctionStack.pop_back();
        if (ClassMode) --ClassFunctionDepth;
    }
}

void CSWFActionDecompiler::DeclareRegistersStoredByValue(const FunctionEntry& entry)
{
    if (entry.declaredByValue.empty() || !entry.opening) return;
    std::string names;
    for (const std::string& name : entry.declaredByValue) {
        if (!names.empty()) names += ", ";
        names += name;
    }
    StatementList& statements = statementProgram.Statements();
    auto opening = statements.end();
    while (opening != statements.begin() && (--opening)->get() != entry.opening) {
    }
    if (opening->get() != entry.opening) return;
    // At the opening's offset: a loop at the body's first action does not take it in.
    statementProgram.Insert(std::next(opening), SK_PLAIN, kActionDefineLocal, entry.opening->offset,
                            kvx::JoinText({kvx::Keyword("var"), " ", names, ";"}), entry.opening->target);
}

void CSWFActionDecompiler::CloseConditionalExpressions()
{
    while (!PendingConditionals.empty() && PendingConditionals.back().endOffset == pc) JoinConditionalExpression();
}

// c ? a : b is compiled as: If c to the true branch, the false branch, a
// Jump over the true branch, the true branch. The Jump handler hid the If;
// here, at the Jump's target, both values are on the stack.
void CSWFActionDecompiler::JoinConditionalExpression()
{
    const PendingConditional pending = PendingConditionals.back();
    const StatementList::iterator falseBranch = FindStatementFromEnd(pending.ifOffset);
    const StatementList::iterator trueBranch = FindStatementFromEnd(pending.jumpOffset);
    const StatementList::iterator after = FindStatementFromEnd(pending.endOffset);
    const std::string falseJoined = JoinBranch(falseBranch, trueBranch, statementProgram.end());
    const std::string trueJoined = JoinBranch(trueBranch, after, statementProgram.end());

    // Crafted code can complete more expressions than If actions recorded:
    // the condition then reads as a missing operand.
    std::unique_ptr<CSWFOperand> condition;
    if (!ConditionalCandidates.ifStatements.empty()) {
        const CSWFStatement* ifStatement = ConditionalCandidates.ifStatements.back();
        ConditionalCandidates.ifStatements.pop_back();
        if (ifStatement && !ifStatement->children.empty() && ifStatement->children.front())
            condition = ifStatement->children.front()->Clone();
    }
    if (!condition) {
        condition = std::make_unique<CSWFOperand>();
        condition->text = "null";
    }
    std::unique_ptr<CSWFOperand> whenTrue = PopOperand();
    std::unique_ptr<CSWFOperand> whenFalse = PopOperand();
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
    PushOperand(std::move(node));
    PendingConditionals.pop_back();
}

void CSWFActionDecompiler::CloseTryRecords()
{
    while (!PendingTryRecords.empty()) {
        const TryRecord& record = PendingTryRecords.back();
        if (record.tryEnd == pc) {
            // The Jump over the catch block ends the try body; the blocks
            // replace it. Without a catch there is nothing to jump over: a
            // Jump there is the body's own (a break, a continue).
            StatementList& statements = statementProgram.Statements();
            const bool jumpsOverCatch = record.catchEnd != record.tryEnd && !statements.empty() &&
                                        statements.back()->code == kActionJump &&
                                        statements.back()->target == record.catchEnd;
            if (jumpsOverCatch) statements.back()->code = 0;
            AddEndStatement(SK_END_TRY, "// End of try");
            if (record.catchEnd != record.tryEnd) {
                CSWFStatement* head =
                    AddStatement(SK_CATCH, 0, pc, Keyword("catch") + " (" + record.caughtName + ")", pc);
                if (record.catchInRegister) pendingCatchName = {head, record.catchRegister};
            } else if (record.finallyEnd != record.tryEnd)
                AddStatement(SK_FINALLY, 0, pc, Keyword("finally"), pc);
        }
        if (record.catchEnd != record.tryEnd && record.catchEnd == pc) {
            AddEndStatement(SK_END_CATCH, "// End of catch");
            if (record.finallyEnd != record.catchEnd) AddStatement(SK_FINALLY, 0, pc, Keyword("finally"), pc);
        }
        if (record.finallyEnd != record.catchEnd && record.finallyEnd == pc)
            AddEndStatement(SK_END_FINALLY, "// End of finally");
        if (record.finallyEnd != pc) break;
        PendingTryRecords.pop_back();
    }
}

void CSWFActionDecompiler::CloseWithBlocks()
{
    while (!PendingWithEnds.empty() && PendingWithEnds.back() == pc) {
        AddEndStatement(SK_END_WITH, "// End of with");
        PendingWithEnds.pop_back();
    }
}

void CSWFActionDecompiler::CloseLogicalOperators()
{
    while (!PendingLogicalTargets.empty() && !PendingLogicalOperators.empty() && PendingLogicalTargets.back() == pc) {
        BuildBinaryOperation(static_cast<OperatorCode>(PendingLogicalOperators.back()), false);
        PendingLogicalTargets.pop_back();
        PendingLogicalOperators.pop_back();
    }
}

} // namespace kvx
