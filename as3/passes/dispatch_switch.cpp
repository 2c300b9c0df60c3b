// A switch as compilers lay it out: the value, a jump to the dispatch, the
// case bodies each starting with a label, then the dispatch after them: the
// value kept in a local, the comparisons choosing a case index and the
// lookupswitch on it.
#include "as3/passes/structuring_passes.h"

#include "as3/decoded_body.h"
#include "as3/lookup_switch.h"
#include "as3/opcode_codes.h"
#include "as3/passes/switch_bodies.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>
#include <string>
#include <vector>

namespace kvx::as3 {
namespace {

// The cases of a recognised switch: the labels that start the case bodies and
// their values, then the ends of the bodies.
// The case index a comparison of the dispatch picks: the constant pushed
// right after its branch; -1 when none is.
int64_t CaseIndexAfter(const As3DecodedBody& body, uint32_t branchOffset)
{
    const std::vector<As3Instruction>& instructions = body.Instructions();
    const size_t next = body.IndexAt(branchOffset) + 1;
    if (next >= instructions.size()) return -1;
    const uint8_t opcode = instructions[next].opcode;
    const std::span<const As3Operand> operands = body.OperandsOf(instructions[next]);
    if (operands.empty() || (opcode != kOpPushByte && opcode != kOpPushShort)) return -1;
    return opcode == kOpPushByte ? int64_t(int8_t(operands[0].value)) : int64_t(int32_t(operands[0].value));
}

void BuildSwitchCases(StatementProgram& program, const As3DecodedBody& body, Pos dispatch, Pos end,
                      const As3LookupSwitch& operands)
{
    const std::vector<int32_t>& cases = operands.caseOffsets;
    const size_t count = cases.size() - 1;
    const int64_t base = (*end)->offset;

    // The values the dispatch compares the switch value with, by the case
    // index each picks (a default amid the cases takes an index of its own,
    // which no comparison picks), else in case order; the dispatch code is
    // not printed.
    std::vector<std::string> values(count + 1);
    size_t order = 0;
    for (Pos it = dispatch; it != end && program.SpendWork(1); ++it) {
        CSWFStatement& statement = **it;
        statement.code = 0;
        const CSWFOperand* test = statement.children.empty() ? nullptr : statement.children.front().get();
        if (test && test->operatorCode == OP_NOT && test->child1) test = test->child1.get();
        if (!test || !test->child2 || order > count) continue;
        const int64_t picked = CaseIndexAfter(body, statement.offset);
        const size_t index = picked >= 0 && size_t(picked) <= count ? size_t(picked) : order;
        values[index] = test->child2->text;
        order = index + 1;
    }

    for (size_t i = 0; i <= count; ++i) {
        Pos start = program.WalkBackToOffset(end, base + cases[i]);
        if (start == program.end()) continue;
        // Cases that share one body: a line of their own each but the last.
        // An index no comparison picks is the default's where the default
        // goes, and picks nothing elsewhere; the default comes last.
        const bool sharesDefault = cases[i] == operands.defaultOffset;
        const auto insertLabel = [&](std::string text) {
            program.Insert(start, SK_PLAIN, kOpLabel, (*start)->offset, std::move(text), (*start)->target);
        };
        for (; i < count && cases[i + 1] == cases[i]; ++i)
            if (!values[i].empty()) insertLabel(CaseLabel(values[i]));
        if (sharesDefault && !values[i].empty()) {
            insertLabel(CaseLabel(values[i]));
            values[i].clear();
        }

        const Pos next = i < count ? program.WalkBackToOffset(end, base + cases[i + 1]) : dispatch;
        if (next == program.end() || next == program.begin()) continue;
        const Pos last = std::prev(next);
        if ((*last)->code == kOpJump) (*last)->text.clear();

        const bool isDefault = sharesDefault;
        if (isDefault)
            program.MakeBlock(start, SK_DEFAULT, Keyword("default") + ":");
        else
            program.MakeBlock(start, SK_CASE, CaseLabel(values[i]));
        program.Insert(next, isDefault ? SK_END_DEFAULT : SK_END_CASE, 0, (*last)->offset,
                       Comment(isDefault ? "// end default" : "// end case"), (*last)->offset);
    }
}

} // namespace

void StructureSwitch(StatementProgram& program, const As3DecodeFacts& facts, SwitchOpenings& openings)
{
    for (Pos w = program.begin(); w != program.end(); ++w) {
        CSWFStatement& lookup = **w;
        if (lookup.code != kOpLookupSwitch || lookup.kind != SK_PLAIN) continue;
        if (!program.SpendWork(1)) return;
        const As3LookupSwitch operands = facts.body.SwitchAt(lookup.offset);
        // A switch cut short by the end of the code is no switch.
        if (!operands.Complete() || !program.SpendWork(2 * operands.caseOffsets.size())) continue;
        const int64_t base = lookup.offset;

        // The value's jump to the dispatch, just before the first case body.
        const Pos first = program.WalkBackToOffset(w, base + operands.caseOffsets[0]);
        if (first == program.end() || first == program.begin()) continue;
        const Pos e = std::prev(first);
        if ((*e)->code != kOpJump) continue;
        const Pos d = program.FirstAtOrAfter(e, (*e)->target);
        if (d == program.end() || (*d)->code != kOpSetLocal || (*d)->children.size() < 2 ||
            !program.Precedes(d, w))
            continue;

        CSWFStatement& opening = **e;
        program.MakeBlock(e, SK_SWITCH, JoinText({Keyword("switch"), "(", (*d)->children[1]->text, ")"}));
        opening.target = uint32_t(operands.end);
        opening.endOffset = lookup.offset;
        // The code stays: the finally pass tells a switch end by it.
        program.SetKind(w, SK_END_SWITCH);
        lookup.text = Comment("// end switch");
        openings.emplace(&lookup, e);
        program.SetKind(d, SK_HIDDEN);
        BuildSwitchCases(program, facts.body, d, w, operands);
    }
}

} // namespace kvx::as3
