// A switch as newer compilers lay it out: the value kept in a register, a
// jump past the case bodies to a chain of strict comparisons with it, each
// branching back to its case.
#include "as3/passes/structuring_passes.h"

#include "as3/opcode_codes.h"
#include "as3/passes/switch_bodies.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace kvx::as3 {
namespace {

bool IsLocalStore(const CSWFStatement& statement)
{
    return (statement.code == kOpSetLocal || (statement.code >= kOpSetLocal0 && statement.code <= kOpSetLocal3)) &&
           statement.children.size() >= 2;
}

// A switch's body leaves by its last break (or a return or throw) and
// nothing in it jumps to the chain; a body that falls into the jump back, or
// continues to it, runs again: that is a loop.
bool LeavesBeforeTheChain(StatementProgram& program, Pos label, Pos chain)
{
    const CSWFStatement& last = **std::prev(chain);
    const uint32_t chainOffset = (*chain)->offset;
    if (std::prev(chain) == label || !EndsStraightLine(uint8_t(last.code)) ||
        (last.code == kOpJump && (!last.IsForwardJump() || last.target <= chainOffset)))
        return false;
    for (Pos at = std::next(label); at != chain; ++at) {
        if (!program.SpendWork(1)) return false;
        const uint16_t code = (*at)->code;
        if (code >= kOpFirstBranch && code <= kOpLastBranch && (*at)->target == chainOffset) return false;
    }
    return true;
}

// switch (v) { default: ... }: with no comparison to make, the jump past
// the body goes straight into it, past its label, and the chain is only the
// jump back to that label after the body.
bool StructureDefaultOnlySwitch(StatementProgram& program, Pos j)
{
    CSWFStatement& jump = **j;
    const Pos label = std::next(j);
    if (j == program.begin() || label == program.end() || (*label)->code != kOpLabel ||
        jump.target != (*label)->offset + 1)
        return false;
    const Pos keep = std::prev(j);
    if (!IsLocalStore(**keep)) return false;
    Pos chain = std::next(label);
    for (; chain != program.end(); ++chain) {
        if (!program.SpendWork(1)) return false;
        if ((*chain)->code == kOpJump && (*chain)->IsBackwardJump() && (*chain)->target == (*label)->offset) break;
    }
    if (chain == program.end() || !LeavesBeforeTheChain(program, label, chain)) return false;
    program.SetKind(keep, SK_HIDDEN);
    const uint32_t chainOffset = (*chain)->offset;
    program.MakeBlock(chain, SK_HIDDEN, "");
    program.MakeBlock(j, SK_SWITCH, JoinText({Keyword("switch"), "(", (*keep)->children[1]->text, ")"}));
    jump.endOffset = chainOffset;
    jump.target = chainOffset + uint32_t(kJumpSize);
    WriteSwitchBodies(program, j, {}, (*label)->offset, chainOffset);
    return true;
}

} // namespace

void StructureCompareChainSwitch(StatementProgram& program)
{
    for (Pos j = program.begin(); j != program.end(); ++j) {
        CSWFStatement& jump = **j;
        if (jump.code != kOpJump || !jump.IsForwardJump()) continue;
        if (!program.SpendWork(1) || StructureDefaultOnlySwitch(program, j)) continue;
        const Pos d = program.FirstAtOrAfter(j, jump.target);
        // The chain: strict comparisons with one value, each back to a case body.
        std::map<uint32_t, std::vector<std::string>> cases;
        const CSWFOperand* compared = nullptr;
        Pos it = d;
        uint32_t exit = 0;
        for (; it != program.end(); ++it) {
            const CSWFStatement& test = **it;
            if (test.code != kOpIfStrictEq || test.children.empty() || test.target <= jump.offset ||
                test.target >= jump.target)
                break;
            const CSWFOperand& condition = *test.children.front();
            if (condition.operatorCode != OP_STRICT_EQUAL || !condition.child1 || !condition.child2) break;
            if (compared && condition.child1->text != compared->text) break;
            compared = condition.child1.get();
            cases[test.target].push_back(condition.child2->text);
            exit = test.offset + uint32_t(kJumpSize);
            if (!program.SpendWork(1)) return;
        }
        if (!compared) continue;
        int64_t defaultStart = -1;
        if (it != program.end() && (*it)->code == kOpJump && (*it)->target > jump.offset) {
            if ((*it)->target < jump.target) defaultStart = (*it)->target;
            exit = (*it)->offset + uint32_t(kJumpSize);
            ++it;
        }
        // The value was kept in the register the chain compares.
        std::string valueText = compared->text;
        if (j != program.begin()) {
            const Pos keep = std::prev(j);
            if (IsLocalStore(**keep) && (*keep)->children[0]->text == compared->text) {
                valueText = (*keep)->children[1]->text;
                program.SetKind(keep, SK_HIDDEN);
            }
        }
        for (Pos hide = d; hide != it; ++hide) program.MakeBlock(hide, SK_HIDDEN, "");
        program.MakeBlock(j, SK_SWITCH, JoinText({Keyword("switch"), "(", valueText, ")"}));
        jump.endOffset = (*d)->offset;
        jump.target = exit;
        WriteSwitchBodies(program, j, cases, defaultStart, (*d)->offset);
    }
}

} // namespace kvx::as3
