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
    for (StatementPos w = statements_.begin(); w != statements_.end(); ++w) {
        CSWFStatement& lookup = **w;
        if (lookup.code != kOpLookupSwitch || lookup.kind != SK_PLAIN) continue;
        if (!SpendPassWork(1)) return;
        pc_ = size_t(lookup.offset) + 1;
        const LookupSwitchOperands operands = ReadLookupSwitch();
        // A switch cut short by the end of the code is no switch.
        if (!operands.Complete() || !SpendPassWork(2 * operands.caseOffsets.size())) continue;
        const int64_t base = lookup.offset;

        // The value's jump to the dispatch, just before the first case body.
        const StatementPos first = FindStatementBefore(w, base + operands.caseOffsets[0]);
        if (first == statements_.end() || first == statements_.begin()) continue;
        const StatementPos e = std::prev(first);
        if ((*e)->code != kOpJump) continue;
        const StatementPos d = FindStatementAt(e, (*e)->target);
        if (d == statements_.end() || (*d)->code != kOpSetLocal || (*d)->children.size() < 2 ||
            !passIndex_->Precedes(d, w))
            continue;

        CSWFStatement& opening = **e;
        MakeBlock(e, SK_SWITCH, JoinText({Keyword("switch"), "(", (*d)->children[1]->text, ")"}));
        opening.target = uint32_t(pc_);
        opening.endOffset = lookup.offset;
        // The code stays: the finally pass tells a switch end by it.
        SetKind(w, SK_END_SWITCH);
        lookup.text = Comment("// end switch");
        switchOpenings_.emplace(&lookup, e);
        SetKind(d, SK_HIDDEN);
        BuildSwitchCases(d, w, operands);
    }
}

void CAS3Decompiler::BuildSwitchCases(StatementPos dispatch, StatementPos end, const LookupSwitchOperands& operands)
{
    const std::vector<int32_t>& cases = operands.caseOffsets;
    const size_t count = cases.size() - 1;
    const int64_t base = (*end)->offset;

    // The values the dispatch compares the switch value with, in case order;
    // the dispatch code is not printed.
    std::vector<std::string> values;
    for (StatementPos it = dispatch; it != end && SpendPassWork(1); ++it) {
        CSWFStatement& statement = **it;
        statement.code = 0;
        const CSWFOperand* test = statement.children.empty() ? nullptr : statement.children.front().get();
        if (test && test->operatorCode == OP_NOT && test->child1) test = test->child1.get();
        if (test && test->child2 && values.size() < count) values.push_back(test->child2->text);
    }
    values.resize(count + 1);

    for (size_t i = 0; i <= count; ++i) {
        StatementPos start = FindStatementBefore(end, base + cases[i]);
        if (start == statements_.end()) continue;
        // Cases that share one body: a line of their own each but the last.
        for (; i < count && cases[i + 1] == cases[i]; ++i)
            InsertStatement(start, SK_PLAIN, kOpLabel, (*start)->offset, SwitchCaseLabel(values[i]), (*start)->target);

        const StatementPos next = i < count ? FindStatementBefore(end, base + cases[i + 1]) : dispatch;
        if (next == statements_.end() || next == statements_.begin()) continue;
        const StatementPos last = std::prev(next);
        if ((*last)->code == kOpJump) (*last)->text.clear();

        const bool isDefault = cases[i] == operands.defaultOffset;
        if (isDefault)
            MakeBlock(start, SK_DEFAULT, Keyword("default") + ":");
        else
            MakeBlock(start, SK_CASE, SwitchCaseLabel(values[i]));
        InsertStatement(next, isDefault ? SK_END_DEFAULT : SK_END_CASE, 0, (*last)->offset,
                        Comment(isDefault ? "// end default" : "// end case"), (*last)->offset);
    }
}

void CAS3Decompiler::StructureFinally()
{
    std::unordered_set<const CSWFStatement*>& ended = endedFinally_;
    for (StatementPos s = statements_.begin(); s != statements_.end(); ++s) {
        CSWFStatement& statement = **s;
        if (statement.kind == SK_CATCH) {
            // The stores of the caught value into its register and into the catch scope.
            StatementPos store = std::next(s);
            if (store != statements_.end() && (*store)->code == kOpSetLocal) {
                SetKind(store, SK_HIDDEN);
                ++store;
                if (store != statements_.end() && (*store)->code == kOpSetSlot) SetKind(store, SK_HIDDEN);
            }
            continue;
        }
        if (statement.code != kOpLookupSwitch) continue;
        // The dispatch that ends a finally block; a finally ends once.
        StatementPos found = s;
        do {
            if (!SpendPassWork(1)) return;
            found = passIndex_->LastOfKindsBefore(found, {SK_FINALLY});
        } while (found != statements_.end() && ended.count(found->get()));
        if (found == statements_.end() || found == statements_.begin()) continue;
        // A recognised switch inside or after the finally block is a block of its own.
        if (const auto opening = switchOpenings_.find(&statement);
            opening != switchOpenings_.end() && passIndex_->Precedes(found, opening->second))
            continue;
        ended.insert(found->get());
        for (StatementPos it = std::next(found); it != s; ++it) {
            const bool endsCatch = (*it)->kind == SK_END_CATCH;
            SetKind(it, SK_HIDDEN);
            (*it)->code = 0;
            (*it)->text.clear();
            if (endsCatch) break;
        }
        SetKind(s, SK_END_FINALLY);
        statement.code = kBlockCode;
        statement.text = Comment("// end finally");
    }
}
