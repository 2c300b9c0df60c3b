// The structuring passes run in order over the decoded statements; each is a
// function of its own (as2/passes) over the statement program.
#include "as2/action_decompiler.h"

#include "as2/passes/structuring_passes.h"
#include "script/block_repair.h"

namespace kvx {

// Runs the passes over one shared program, each working on what those before it left, so their
// order is part of the result: loops and switches are handled before if/else, and MergeElseIf
// follows BuildIfElse. A new pass belongs between StartPasses and EndPasses.
void CSWFActionDecompiler::RunStructuringPasses()
{
    StatementProgram& program = context_.statementProgram;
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
    // Comes after the passes that build and close blocks, and takes the statement list together
    // with its index. NameIfEnds follows it and so works on the block ends as the repair leaves
    // them.
    RepairBlockNesting(program.Statements(), program.Index(), context_.codeLength, FinallyEnd::kOwnOnly);
    as2::NameIfEnds(program);
    program.EndPasses();
}

void CSWFActionDecompiler::BuildDoWhileLoops() { as2::BuildDoWhileLoops(context_.statementProgram); }

void CSWFActionDecompiler::BuildWhileLoops() { as2::BuildWhileLoops(context_.statementProgram); }

void CSWFActionDecompiler::BuildForInLoops() { as2::BuildForInLoops(context_.statementProgram); }

void CSWFActionDecompiler::BuildForLoops() { as2::BuildForLoops(context_.statementProgram); }

void CSWFActionDecompiler::BuildSwitches() { as2::BuildSwitches(context_.statementProgram, context_.codeLength); }

void CSWFActionDecompiler::BuildBreakContinue() { as2::BuildBreakContinue(context_.statementProgram); }

void CSWFActionDecompiler::BuildIfElse() { as2::BuildIfElse(context_.statementProgram, context_.codeLength); }

void CSWFActionDecompiler::MergeElseIf() { as2::MergeElseIf(context_.statementProgram); }

void CSWFActionDecompiler::CollapseAssignments() { as2::CollapseAssignments(context_.statementProgram); }

void CSWFActionDecompiler::MergeGotoAndPlay() { as2::MergeGotoAndPlay(context_.statementProgram); }

// Needs the start of the action code besides the program, unlike the passes that take the program
// alone.
void CSWFActionDecompiler::CloseOpenBlocks() { as2::CloseOpenBlocks(context_.statementProgram, context_.ActionStart); }

void CSWFActionDecompiler::RebuildClass()
{
    // Outside class mode the program stays untouched, so RunStructuringPasses can call this
    // without a test of its own.
    if (!context_.ClassMode) return;
    as2::RebuildClass(context_.statementProgram, context_.ClassRecord, context_.ClassIsInterface != 0, context_.ClassGuardOffset);
}

void CSWFActionDecompiler::SetStatementKind(StatementList::iterator node, uint16_t kind)
{
    // The node must be an iterator into this context's own statement program, which is the one
    // passed along.
    as2::SetStatementKind(context_.statementProgram, node, kind);
}

bool CSWFActionDecompiler::IsParenthesizedAssignment(const CSWFStatement& statement)
{
    return as2::IsParenthesizedAssignment(statement);
}

} // namespace kvx
