// The structuring passes run in order over the decoded statements; each is a
// function of its own (as2/passes) over the statement program.
#include "as2/action_decompiler.h"

#include "as2/passes/structuring_passes.h"
#include "script/block_repair.h"

namespace kvx {

void CSWFActionDecompiler::RunStructuringPasses()
{
    StatementProgram& program = statementProgram;
    program.StartPasses();
    BuildDoWhileLoops();
    BuildWhileLoops();
    BuildForInLoops();
    BuildForLoops();
    as2::BuildEndlessLoops(program);
    BuildSwitches();
    BuildBreakContinue();
    BuildIfElse();
    MergeElseIf();
    as2::HideJumpsToNextAction(program);
    CollapseAssignments();
    MergeGotoAndPlay();
    CloseOpenBlocks();
    RebuildClass();
    RepairBlockNesting(program.Statements(), program.Index(), codeLength, FinallyEnd::kOwnOnly);
    as2::NameIfEnds(program);
    program.EndPasses();
}

void CSWFActionDecompiler::BuildDoWhileLoops() { as2::BuildDoWhileLoops(statementProgram); }

void CSWFActionDecompiler::BuildWhileLoops() { as2::BuildWhileLoops(statementProgram); }

void CSWFActionDecompiler::BuildForInLoops() { as2::BuildForInLoops(statementProgram); }

void CSWFActionDecompiler::BuildForLoops() { as2::BuildForLoops(statementProgram); }

void CSWFActionDecompiler::BuildSwitches() { as2::BuildSwitches(statementProgram, codeLength); }

void CSWFActionDecompiler::BuildBreakContinue() { as2::BuildBreakContinue(statementProgram); }

void CSWFActionDecompiler::BuildIfElse() { as2::BuildIfElse(statementProgram, codeLength); }

void CSWFActionDecompiler::MergeElseIf() { as2::MergeElseIf(statementProgram); }

void CSWFActionDecompiler::CollapseAssignments() { as2::CollapseAssignments(statementProgram); }

void CSWFActionDecompiler::MergeGotoAndPlay() { as2::MergeGotoAndPlay(statementProgram); }

void CSWFActionDecompiler::CloseOpenBlocks() { as2::CloseOpenBlocks(statementProgram, ActionStart); }

void CSWFActionDecompiler::RebuildClass()
{
    if (!ClassMode) return;
    as2::RebuildClass(statementProgram, ClassRecord, ClassIsInterface != 0, ClassGuardOffset);
}

void CSWFActionDecompiler::SetStatementKind(StatementList::iterator node, uint16_t kind)
{
    as2::SetStatementKind(statementProgram, node, kind);
}

bool CSWFActionDecompiler::IsParenthesizedAssignment(const CSWFStatement& statement)
{
    return as2::IsParenthesizedAssignment(statement);
}

} // namespace kvx
