// The switch pass, which reads the dispatch that compilers put after the
// case bodies, and the finally pass, whose blocks end at such a dispatch.
#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>
#include <vector>

namespace {

using kvx::Comment;
using kvx::JoinText;
using kvx::Keyword;

std::string SwitchCaseLabel(const std::string& value) { return JoinText({Keyword("case"), " ", value, ":"}); }

} // namespace

void CAS3Decompiler::StructureSwitch()
{
    for (StatementPos w = program_.begin(); w != program_.end(); ++w) {
        CSWFStatement& lookup = **w;
        if (lookup.code != kOpLookupSwitch || lookup.kind != SK_PLAIN) continue;
        if (!program_.SpendWork(1)) return;
        const As3LookupSwitch operands = ReadLookupSwitchOperands(code_, size_t(lookup.offset) + 1);
        // A switch cut short by the end of the code is no switch.
        if (!operands.Complete() || !program_.SpendWork(2 * operands.caseOffsets.size())) continue;
        const int64_t base = lookup.offset;

        // The value's jump to the dispatch, just before the first case body.
        const StatementPos first = FindStatementBefore(w, base + operands.caseOffsets[0]);
        if (first == program_.end() || first == program_.begin()) continue;
        const StatementPos e = std::prev(first);
        if ((*e)->code != kOpJump) continue;
        const StatementPos d = FindStatementAt(e, (*e)->target);
        if (d == program_.end() || (*d)->code != kOpSetLocal || (*d)->children.size() < 2 ||
            !program_.Precedes(d, w))
            continue;

        CSWFStatement& opening = **e;
        program_.MakeBlock(e, SK_SWITCH, JoinText({Keyword("switch"), "(", (*d)->children[1]->text, ")"}));
        opening.target = uint32_t(operands.end);
        opening.endOffset = lookup.offset;
        // The code stays: the finally pass tells a switch end by it.
        program_.SetKind(w, SK_END_SWITCH);
        lookup.text = Comment("// end switch");
        switchOpenings_.emplace(&lookup, e);
        program_.SetKind(d, SK_HIDDEN);
        BuildSwitchCases(d, w, operands);
    }
}

void CAS3Decompiler::BuildSwitchCases(StatementPos dispatch, StatementPos end, const As3LookupSwitch& operands)
{
    const std::vector<int32_t>& cases = operands.caseOffsets;
    const size_t count = cases.size() - 1;
    const int64_t base = (*end)->offset;

    // The values the dispatch compares the switch value with, in case order;
    // the dispatch code is not printed.
    std::vector<std::string> values;
    for (StatementPos it = dispatch; it != end && program_.SpendWork(1); ++it) {
        CSWFStatement& statement = **it;
        statement.code = 0;
        const CSWFOperand* test = statement.children.empty() ? nullptr : statement.children.front().get();
        if (test && test->operatorCode == OP_NOT && test->child1) test = test->child1.get();
        if (test && test->child2 && values.size() < count) values.push_back(test->child2->text);
    }
    values.resize(count + 1);

    for (size_t i = 0; i <= count; ++i) {
        StatementPos start = FindStatementBefore(end, base + cases[i]);
        if (start == program_.end()) continue;
        // Cases that share one body: a line of their own each but the last.
        for (; i < count && cases[i + 1] == cases[i]; ++i)
            program_.Insert(start, SK_PLAIN, kOpLabel, (*start)->offset, SwitchCaseLabel(values[i]), (*start)->target);

        const StatementPos next = i < count ? FindStatementBefore(end, base + cases[i + 1]) : dispatch;
        if (next == program_.end() || next == program_.begin()) continue;
        const StatementPos last = std::prev(next);
        if ((*last)->code == kOpJump) (*last)->text.clear();

        const bool isDefault = cases[i] == operands.defaultOffset;
        if (isDefault)
            program_.MakeBlock(start, SK_DEFAULT, Keyword("default") + ":");
        else
            program_.MakeBlock(start, SK_CASE, SwitchCaseLabel(values[i]));
        program_.Insert(next, isDefault ? SK_END_DEFAULT : SK_END_CASE, 0, (*last)->offset,
                        Comment(isDefault ? "// end default" : "// end case"), (*last)->offset);
    }
}

void CAS3Decompiler::StructureFinally()
{
    std::unordered_set<const CSWFStatement*>& ended = endedFinally_;
    for (StatementPos s = program_.begin(); s != program_.end(); ++s) {
        CSWFStatement& statement = **s;
        if (statement.kind == SK_CATCH) {
            // The stores of the caught value into its register and into the catch scope.
            StatementPos store = std::next(s);
            if (store != program_.end() && (*store)->code == kOpSetLocal) {
                program_.SetKind(store, SK_HIDDEN);
                ++store;
                if (store != program_.end() && (*store)->code == kOpSetSlot) program_.SetKind(store, SK_HIDDEN);
            }
            continue;
        }
        if (statement.code != kOpLookupSwitch) continue;
        // The dispatch that ends a finally block; a finally ends once.
        StatementPos found = s;
        do {
            if (!program_.SpendWork(1)) return;
            found = program_.LastOfKindsBefore(found, {SK_FINALLY});
        } while (found != program_.end() && ended.count(found->get()));
        if (found == program_.end() || found == program_.begin()) continue;
        // A recognised switch inside or after the finally block is a block of its own.
        if (const auto opening = switchOpenings_.find(&statement);
            opening != switchOpenings_.end() && program_.Precedes(found, opening->second))
            continue;
        ended.insert(found->get());
        for (StatementPos it = std::next(found); it != s; ++it) {
            const bool endsCatch = (*it)->kind == SK_END_CATCH;
            program_.SetKind(it, SK_HIDDEN);
            (*it)->code = 0;
            (*it)->text.clear();
            if (endsCatch) break;
        }
        program_.SetKind(s, SK_END_FINALLY);
        statement.code = kBlockCode;
        statement.text = Comment("// end finally");
    }
}
