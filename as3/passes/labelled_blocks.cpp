// Labelled blocks: name: { ... break name; ... }. Compilers start a labelled
// statement with a label instruction; a jump from inside it to the point
// after it is a break of that label. Without this pass such a jump inside a
// loop reads as a break of the loop (which runs what follows the loop), and
// one at the block's own level as an if/else around the rest of the block.
#include "as3/passes/branch_exits.h"
#include "as3/passes/structuring_passes.h"

#include "as3/opcode_codes.h"
#include "script/source_text.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace kvx::as3 {

namespace {

bool IsBranch(const CSWFStatement& statement)
{
    return statement.kind == SK_PLAIN && (statement.code == kOpJump || statement.IsConditionalBranch());
}

bool IsLoop(StatementKind kind) { return kind == SK_WHILE || kind == SK_FOR_IN || kind == SK_DO || kind == SK_FOR; }

// Where a loop or a switch goes on after its end; 0 for other statements.
uint32_t ExitOf(const CSWFStatement& statement)
{
    if (IsLoop(statement.kind)) return statement.endOffset + uint32_t(kJumpSize);
    return statement.kind == SK_SWITCH ? statement.target : 0;
}

// The end of the statement that starts after the label: the farthest target
// of the forward branches inside it, which grows as they are found. Branches
// that leave the blocks around the label (a continue or break of an outer
// loop) do not end it. 0 when no branch ends it.
uint32_t LabelledEnd(StatementProgram& program, Pos label)
{
    // Where the innermost block around the label closes, or a loop around
    // it goes on with its next pass.
    uint32_t limit = UINT32_MAX;
    int depth = 0;
    for (Pos s = std::next(label); s != program.end() && program.SpendWork(1); ++s) {
        if ((*s)->IsBlockClose() && --depth < 0) {
            limit = (*s)->offset;
            break;
        }
        if ((*s)->IsBlockOpen()) ++depth;
    }
    depth = 0;
    for (Pos s = label; s != program.begin() && program.SpendWork(1);) {
        const CSWFStatement& statement = **--s;
        if (statement.IsBlockClose()) ++depth;
        if (statement.IsBlockOpen() && depth-- == 0) {
            if (IsLoop(statement.kind) && statement.target > (*label)->offset) limit = std::min(limit, statement.target);
            break;
        }
    }
    uint32_t end = 0;
    for (Pos s = std::next(label); s != program.end() && (end == 0 || (*s)->offset < end); ++s) {
        if (!program.SpendWork(1) || (*s)->offset >= limit) break;
        const CSWFStatement& branch = **s;
        if (IsBranch(branch) && branch.IsForwardJump() && branch.target < limit) end = std::max(end, branch.target);
    }
    return end;
}

// The statement the labelled block ends before: the first at or past its end
// and past the closes of the blocks it holds; none when the statements from
// the label to there do not nest, or the end lies inside a loop or switch
// they hold (a jump there continues the loop).
std::optional<Pos> BlockEnd(StatementProgram& program, Pos label, uint32_t end)
{
    int depth = 0;
    Pos s = std::next(label);
    for (; s != program.end() && ((*s)->offset < end || (depth > 0 && (*s)->IsBlockClose())); ++s) {
        if (!program.SpendWork(1) || ((*s)->IsBlockClose() && --depth < 0)) return std::nullopt;
        if ((*s)->IsBlockOpen()) ++depth;
        if ((*s)->offset < end && end < ExitOf(**s)) return std::nullopt;
    }
    if (depth != 0) return std::nullopt;
    return s;
}

// No branch from outside the block lands inside it.
bool EnteredOnlyAtItsStart(StatementProgram& program, Pos label, Pos blockEnd, uint32_t end)
{
    const uint32_t start = (*label)->offset;
    bool inside = false;
    for (Pos s = program.begin(); s != program.end() && program.SpendWork(1); ++s) {
        if (s == label) inside = true;
        if (s == blockEnd) inside = false;
        const CSWFStatement& branch = **s;
        if (!inside && IsBranch(branch) && start < branch.target && branch.target < end) return false;
    }
    return true;
}

// The loop or switch the label names, when the block is no more than that
// and its set-up: its exit is where the block ends. The loop passes name it.
bool LabelsALoop(StatementProgram& program, Pos label, uint32_t end)
{
    Pos first = program.FirstShown(std::next(label));
    while (first != program.end() && (*first)->kind == SK_PLAIN && (*first)->code == kStoreCode &&
           program.SpendWork(1))
        first = program.FirstShown(std::next(first));
    return first != program.end() && ExitOf(**first) == end;
}

// A label instruction that no branch lands on: a labelled statement's, not
// a target's (a finally's way back to its rethrow is one).
bool StartsLabelledStatement(StatementProgram& program, Pos label, const As3DecodeFacts& facts)
{
    const uint32_t offset = (*label)->offset;
    return IsStatementLabel(program, label) && !(offset < facts.branchTargets.size() && facts.branchTargets[offset]);
}

} // namespace

void StructureLabelledBlocks(StatementProgram& program, const As3DecodeFacts& facts)
{
    int labels = 0;
    for (Pos label = program.begin(); label != program.end(); ++label) {
        if (!StartsLabelledStatement(program, label, facts)) continue;
        const uint32_t end = LabelledEnd(program, label);
        if (end == 0 || LabelsALoop(program, label, end)) continue;
        const std::optional<Pos> found = BlockEnd(program, label, end);
        if (!found || !EnteredOnlyAtItsStart(program, label, *found, end)) continue;
        const Pos blockEnd = *found;

        const std::string name = "label" + std::to_string(++labels);
        const std::string breakText = Keyword("break") + " " + name + ";";
        int depth = 0;
        for (Pos s = std::next(label); s != blockEnd && program.SpendWork(1); ++s) {
            CSWFStatement& branch = **s;
            if (branch.IsBlockClose()) --depth;
            if (branch.IsBlockOpen()) ++depth;
            if (!IsBranch(branch) || branch.target != end) continue;
            // A branch at the block's own level is an if the if pass makes.
            if (branch.code == kOpJump)
                program.MakeBlock(s, SK_BREAK, breakText);
            else if (depth > 0 && !branch.children.empty())
                s = MakeConditionalExit(program, s, SK_BREAK, breakText);
        }
        program.MakeBlock(label, SK_BLOCK, name + ":");
        program.Insert(blockEnd, SK_END_BLOCK, 0, end, Comment("// end block"), end);
    }
}

} // namespace kvx::as3
