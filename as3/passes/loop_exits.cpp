// Branches that leave a loop or a switch: a conditional branch to a loop's
// exit is "if (c) break;", to its test "if (c) continue;", and a branch out
// of an outer loop names that loop's label. Without this pass such a branch
// would become an if around the rest of the body, which loses the exit.
#include "as3/passes/branch_exits.h"
#include "as3/passes/for_loops.h"
#include "as3/passes/structuring_passes.h"

#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace kvx::as3 {

bool IsStatementLabel(StatementProgram& program, Pos position)
{
    if ((*position)->kind != SK_PLAIN || (*position)->code != kOpLabel) return false;
    // A loop's body and a case's body start with a label of their own.
    const Pos before = program.PreviousShown(position);
    if (before == program.end()) return true;
    const StatementKind kind = (*before)->kind;
    return kind != SK_WHILE && kind != SK_FOR_IN && kind != SK_FOR && kind != SK_DO && kind != SK_CASE &&
           kind != SK_DEFAULT;
}

Pos MakeConditionalExit(StatementProgram& program, Pos d, StatementKind exitKind, std::string text)
{
    CSWFStatement& branch = **d;
    branch.children.front() = CSWFOperand::Simplify(std::move(branch.children.front()), false);
    program.MakeBlock(d, SK_IF, JoinText({Keyword("if"), " (", branch.children.front()->text, ")"}));
    branch.endOffset = branch.offset;
    const Pos after = std::next(d);
    program.Insert(after, exitKind, 0, branch.offset, std::move(text), branch.target);
    return program.Insert(after, SK_END_IF, 0, branch.offset, Comment("// end if"), branch.target);
}

namespace {

// ifnlt, ifnle, ifngt and ifnge: compilers branch on the negated
// comparison past the block of an if (a > b) { ... }, and on the comparison
// itself for if (a <= b) continue;. Past the loop body's end the first is
// that if, to be made by the if pass.
bool SkipsToLoopEnd(const CSWFStatement& branch)
{
    return branch.code >= kOpFirstBranch && branch.code < kOpJump;
}

// The jump lies in a try or catch block opened after the loop's opener: it
// leaves the block (through the finally), where an if's jump over its else
// would stay inside.
bool LeavesProtectedBlock(StatementProgram& program, Pos opener, Pos jump)
{
    int depth = 0;
    for (Pos it = jump; it != opener && it != program.begin() && program.SpendWork(1);) {
        --it;
        const StatementKind kind = (*it)->kind;
        if (kind == SK_END_TRY || kind == SK_END_CATCH) ++depth;
        if ((kind == SK_TRY || kind == SK_CATCH) && depth-- == 0) return true;
    }
    return false;
}

// The label instruction the source put before a loop, the end when none;
// a labelled while with its init before and its step last becomes a for.
Pos LabelLoop(StatementProgram& program, Pos opener)
{
    // A labelled statement starts with a label instruction; a loop's own
    // label follows the jump to its test, so this one lies before the set-up.
    Pos before = program.PreviousShown(opener);
    if (before == program.end()) return before;
    const bool labelFirst = IsStatementLabel(program, before);
    if (labelFirst || (*opener)->kind != SK_WHILE) return labelFirst ? before : program.end();

    // for (init; test; step): the label sits before the init, so the loop
    // must print as a for for the label to name it.
    const Pos init = before;
    const int32_t reg = SteppedRegister(**init);
    const Pos label = program.PreviousShown(init);
    if (reg < 0 || (*init)->code != kStoreCode || label == program.end() || !IsStatementLabel(program, label))
        return program.end();
    const Pos step = LoopStep(program, opener);
    if (step == program.end() || SteppedRegister(**step) != reg) return program.end();
    MakeForLoop(program, opener, init, step);
    return label;
}

} // namespace

void StructureLoopExits(StatementProgram& program)
{
    struct Block {
        Pos opener;
        uint32_t start;
        uint32_t end;
        uint32_t exit;
        int64_t continueAt;  // -1: not known
        bool isLoop;
        // A while loop's last statement that steps a local: a jump to it from
        // a switch in the body is a continue, once the loop prints as a for.
        Pos step;
        std::string label;
        // The label instruction the source put before the loop; the end when none.
        Pos sourceLabel;
        // A do-while whose test's start is not known: its test lies after
        // this offset (the body's last statement) up to its end; -1 otherwise.
        int64_t testAfter;

        // A forward jump there from an inner loop can only be a continue of this loop.
        bool IsTestOf(uint32_t target) const { return testAfter >= 0 && target > testAfter && target <= end; }
    };
    // The offset of the statement before a do-while's closing test.
    const auto lastOfBody = [&program](Pos opener) -> int64_t {
        const Pos close = program.FirstAtOrAfter(std::next(opener), (*opener)->endOffset);
        if (close == program.end() || (*close)->kind != SK_END_DO || std::prev(close) == opener) return -1;
        return (*std::prev(close))->offset;
    };
    std::vector<Block> blocks;
    for (Pos s = program.begin(); s != program.end(); ++s) {
        const StatementKind kind = (*s)->kind;
        if (kind == SK_WHILE || kind == SK_FOR_IN || kind == SK_DO) {
            const Pos sourceLabel = LabelLoop(program, s);
            const CSWFStatement& statement = **s;
            const bool testUnknown = kind == SK_DO && statement.target == UINT32_MAX;
            blocks.push_back({s, statement.offset, statement.endOffset, statement.endOffset + uint32_t(kJumpSize),
                              testUnknown ? -1 : int64_t{statement.target}, true, LoopStep(program, s), "",
                              sourceLabel, testUnknown ? lastOfBody(s) : -1});
        } else if (kind == SK_SWITCH) {
            blocks.push_back(
                {s, (*s)->offset, (*s)->endOffset, (*s)->target, -1, false, program.end(), "", program.end(), -1});
        }
    }
    if (blocks.empty()) return;

    // The labelled blocks made before have the first numbers.
    int labels = int(std::count_if(program.begin(), program.end(),
                                   [](const auto& statement) { return statement->kind == SK_BLOCK; }));
    for (Pos d = program.begin(); d != program.end(); ++d) {
        CSWFStatement& branch = **d;
        const bool conditional = branch.IsConditionalBranch() && !branch.children.empty();
        // A hidden jump is a try's way out past its handlers, no exit of the loop.
        if ((!conditional && branch.code != kOpJump) || branch.kind == SK_HIDDEN) continue;
        if (!program.SpendWork(blocks.size())) return;
        // The blocks around the branch, innermost last (openers come in list order).
        std::vector<Block*> around;
        for (Block& block : blocks)
            if (block.start < branch.offset && branch.offset < block.end) around.push_back(&block);
        if (around.empty()) continue;

        std::string keyword;
        Block* named = nullptr;
        bool innermostBreakable = true;
        bool innermostLoop = true;
        for (auto it = around.rbegin(); it != around.rend() && keyword.empty(); ++it) {
            Block& block = **it;
            if (branch.target == block.exit) {
                keyword = "break";
                if (!innermostBreakable) named = &block;
                // Where the loop ends an outer labelled loop's body, its exit is
                // that loop's test: the source's "continue label" means the same.
                for (auto outer = std::next(it); outer != around.rend(); ++outer)
                    if ((*outer)->isLoop && (*outer)->sourceLabel != program.end() &&
                        ((*outer)->continueAt == int64_t{branch.target} || (*outer)->IsTestOf(branch.target)) &&
                        branch.IsForwardJump()) {
                        keyword = "continue";
                        named = *outer;
                        break;
                    }
            } else if (block.isLoop && block.continueAt >= 0 && branch.target == block.continueAt &&
                       branch.IsForwardJump() && !(conditional && innermostLoop && SkipsToLoopEnd(branch))) {
                keyword = "continue";
                if (!innermostLoop) named = &block;
            } else if (block.isLoop && !innermostLoop && block.IsTestOf(branch.target) && branch.IsForwardJump()) {
                keyword = "continue";
                named = &block;
            } else if (block.isLoop && block.step != program.end() &&
                       (!around.back()->isLoop || (!conditional && LeavesProtectedBlock(program, block.opener, d))) &&
                       branch.target == (*block.step)->offset && branch.IsForwardJump()) {
                // Out of a switch or a try to the loop's step: the source's continue of a for loop.
                const Pos before = program.PreviousShown(block.opener);
                const bool initBefore = before != program.end() && (*before)->code == kStoreCode &&
                                        SteppedRegister(**before) == SteppedRegister(**block.step);
                MakeForLoop(program, block.opener, initBefore ? before : program.end(), block.step);
                block.continueAt = (*block.step)->offset;
                block.step = program.end();
                keyword = "continue";
                if (!innermostLoop) named = &block;
            }
            innermostBreakable = false;
            if (block.isLoop) innermostLoop = false;
        }
        if (keyword.empty()) continue;
        std::string text = Keyword(keyword);
        if (named) {
            if (named->label.empty()) {
                named->label = "label" + std::to_string(++labels);
                if (named->sourceLabel != program.end())
                    (*named->sourceLabel)->text = named->label + ":";
                else
                    program.Insert(named->opener, SK_PLAIN, kOpLabel, (*named->opener)->offset,
                                   named->label + ":", (*named->opener)->offset);
            }
            text += " " + named->label;
        }
        text += ";";
        const StatementKind exitKind = keyword.starts_with("break") ? SK_BREAK : SK_CONTINUE;
        if (!conditional) {
            program.MakeBlock(d, exitKind, std::move(text));
            continue;
        }
        // The branch is taken when its condition holds: if (c) break;
        MakeConditionalExit(program, d, exitKind, std::move(text));
    }
}

} // namespace kvx::as3
