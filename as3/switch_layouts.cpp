// The switch layouts of newer compilers, besides the dispatch after the case
// bodies that the switch pass reads: a jump table (lookupswitch) right
// after the value with the case bodies after it, and a chain of strict
// comparisons after the case bodies, each branching back to its case.
#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace {

using kvx::Comment;
using kvx::JoinText;
using kvx::Keyword;

std::string CaseLabel(const std::string& value) { return JoinText({Keyword("case"), " ", value, ":"}); }

// Covers the long setlocal and the four short forms. Two children are required because the caller
// reads children[0] as the register and children[1] as the stored value.
bool IsLocalStore(const CSWFStatement& statement)
{
    return (statement.code == kOpSetLocal || (statement.code >= kOpSetLocal0 && statement.code <= kOpSetLocal3)) &&
           statement.children.size() >= 2;
}

} // namespace

// Inserts the labels and end marks of a switch whose opening is already in place. `cases` maps a
// body's start offset to its values, and a negative defaultStart means no default. With cases {20:
// 0, 2; 30: 1}, default 30 and bodiesEnd 40, offset 20 gets a line "case 0:" and a block "case
// 2:", offset 30 an end of case, a line "case 1:" and a default block, and offset 40 the end of
// the default and of the switch.
void CAS3Decompiler::WriteSwitchBodies(StatementPos opening, const std::map<uint32_t, std::vector<std::string>>& cases,
                                       int64_t defaultStart, uint32_t bodiesEnd)
{
    // Body starts in code order; the default may share its start with cases.
    std::map<uint32_t, bool> starts;
    for (const auto& entry : cases) starts[entry.first] = false;
    // Set after the cases, so a start shared with them ends up marked as the default.
    if (defaultStart >= 0) starts[uint32_t(defaultStart)] = true;
    StatementKind openKind = SK_HIDDEN;
    for (auto it = starts.begin(); it != starts.end(); ++it) {
        const uint32_t start = it->first;
        const StatementPos at = FindStatementAt(opening, start);
        // The previous body closes where the next one starts, so its end mark goes in before the
        // new labels.
        if (openKind != SK_HIDDEN)
            program_.Insert(at, openKind == SK_DEFAULT ? SK_END_DEFAULT : SK_END_CASE, 0, start,
                            Comment(openKind == SK_DEFAULT ? "// end default" : "// end case"), start);
        const auto values = cases.find(start);
        std::vector<std::string> labels = values == cases.end() ? std::vector<std::string>{} : values->second;
        const bool isDefault = it->second;
        // Every value but the one that opens the block has a line of its own.
        const size_t lines = isDefault ? labels.size() : labels.size() - 1;
        for (size_t i = 0; i < lines; ++i)
            program_.Insert(at, SK_PLAIN, kOpLabel, start, CaseLabel(labels[i]), start);
        openKind = isDefault ? SK_DEFAULT : SK_CASE;
        program_.Insert(at, openKind, 0, start, isDefault ? Keyword("default") + ":" : CaseLabel(labels.back()),
                        start);
    }
    const StatementPos end = FindStatementAt(opening, bodiesEnd);
    // With neither cases nor a default no block was opened, and only the end of the switch is
    // written.
    if (openKind != SK_HIDDEN)
        program_.Insert(end, openKind == SK_DEFAULT ? SK_END_DEFAULT : SK_END_CASE, 0, bodiesEnd,
                        Comment(openKind == SK_DEFAULT ? "// end default" : "// end case"), bodiesEnd);
    program_.Insert(end, SK_END_SWITCH, 0, bodiesEnd, Comment("// end switch"), bodiesEnd);
}

// Turns a lookupswitch whose targets all lie after it into a switch. The table gives the body
// starts, jumps found in the bodies give the end, and WriteSwitchBodies places the marks. Nothing
// is changed until a candidate has passed every check, so an early return leaves its statements as
// they were.
void CAS3Decompiler::StructureJumpTableSwitch()
{
    for (StatementPos w = program_.begin(); w != program_.end(); ++w) {
        CSWFStatement& lookup = **w;
        if (lookup.code != kOpLookupSwitch || lookup.kind != SK_PLAIN || lookup.children.empty()) continue;
        if (!program_.SpendWork(1)) return;
        const As3LookupSwitch operands = ReadLookupSwitchOperands(code_, size_t(lookup.offset) + 1);
        const uint32_t bodiesStart = uint32_t(operands.end);
        if (!operands.Complete() || !program_.SpendWork(2 * operands.caseOffsets.size())) continue;
        const int64_t base = lookup.offset;
        const int64_t defaultTarget = base + operands.defaultOffset;
        // The furthest target is the first guess at the end. If no break moves it on, a default
        // target equal to it has no body of its own.
        int64_t end = defaultTarget;
        bool forward = defaultTarget >= bodiesStart;
        for (const int32_t offset : operands.caseOffsets) {
            forward = forward && base + offset >= bodiesStart;
            end = std::max(end, base + offset);
        }
        if (!forward || end > int64_t(code_.size())) continue;

        // A loop around the switch: its test and exit are no case bodies.
        int64_t limit = int64_t(code_.size());
        for (StatementPos it = program_.begin(); it != w; ++it) {
            const CSWFStatement& loop = **it;
            // Only a loop that opens before the table and ends after it surrounds the switch. The
            // smallest such bound wins, so a jump that leaves the loop is not taken for a break
            // that ends the switch.
            if ((loop.kind == SK_WHILE || loop.kind == SK_FOR_IN || loop.kind == SK_DO) && loop.endOffset > base)
                limit = std::min<int64_t>(limit, loop.kind == SK_DO ? loop.endOffset : std::min(loop.target, loop.endOffset));
        }
        // The breaks jump past the last body.
        for (StatementPos it = std::next(w); it != program_.end() && (*it)->offset < end; ++it) {
            if (!program_.SpendWork(1)) return;
            const CSWFStatement& jump = **it;
            // Raising `end` also lengthens this scan. With furthest target 160, a break at 130 to
            // 180 makes the end 180, and the statements from 160 on are then searched too.
            if (jump.code == kOpJump && jump.target > end && jump.target <= limit) end = jump.target;
        }

        // The value, less the lowest case value that compilers subtract.
        const CSWFOperand& index = *lookup.children.front();
        const CSWFOperand* value = &index;
        int64_t lowest = 0;
        // A decrement means table index 0 stands for value 1, an increment that it stands for -1.
        if (kvx::IsIncrementNode(index)) {
            value = index.child1.get();
            lowest = index.operatorCode == OP_DECREMENT ? 1 : -1;
        } else if (index.operatorCode == OP_SUBTRACT && index.child1 && index.child2 && index.child1->IsPlainValue() &&
                   index.child1->valueType == VT_INTEGER) {
            // The subtracted constant is child1 and the switch value child2. For x - 5, index 0
            // becomes "case 5" and index 2 "case 7".
            value = index.child2.get();
            lowest = index.child1->GetIntValue();
        }

        std::map<uint32_t, std::vector<std::string>> cases;
        for (size_t i = 0; i < operands.caseOffsets.size(); ++i) {
            const int64_t target = base + operands.caseOffsets[i];
            // Gaps of the table lead to the default.
            if (target == defaultTarget) continue;
            cases[uint32_t(target)].push_back(std::to_string(int64_t(i) + lowest));
        }
        // `value` points into the operands of the statement that is about to become the block
        // opening, so its text is copied first.
        const std::string valueText = value->text;
        program_.MakeBlock(w, SK_SWITCH, JoinText({Keyword("switch"), "(", valueText, ")"}));
        lookup.endOffset = uint32_t(end);
        lookup.target = uint32_t(end);
        // A default target at the end is passed as -1: it only leads past the switch, so no
        // default block is written.
        WriteSwitchBodies(w, cases, defaultTarget < end ? defaultTarget : -1, uint32_t(end));
    }
}

// Looks for a forward jump over the case bodies to a run of strict comparisons that branch back
// between the jump and its target. The jump becomes the switch opening and the comparisons are
// hidden. For a jump at 10 to 50, tests at 50 and later may branch only to offsets from 11 to 49.
void CAS3Decompiler::StructureCompareChainSwitch()
{
    for (StatementPos j = program_.begin(); j != program_.end(); ++j) {
        CSWFStatement& jump = **j;
        if (jump.code != kOpJump || !jump.IsForwardJump()) continue;
        if (!program_.SpendWork(1)) return;
        const StatementPos d = FindStatementAt(j, jump.target);
        // The chain: strict comparisons with one value, each back to a case body.
        std::map<uint32_t, std::vector<std::string>> cases;
        const CSWFOperand* compared = nullptr;
        StatementPos it = d;
        uint32_t exit = 0;
        for (; it != program_.end(); ++it) {
            const CSWFStatement& test = **it;
            if (test.code != kOpIfStrictEq || test.children.empty() || test.target <= jump.offset ||
                test.target >= jump.target)
                break;
            const CSWFOperand& condition = *test.children.front();
            if (condition.operatorCode != OP_STRICT_EQUAL || !condition.child1 || !condition.child2) break;
            // A comparison with another value ends the chain, but the tests read so far still form
            // the switch.
            if (compared && condition.child1->text != compared->text) break;
            compared = condition.child1.get();
            cases[test.target].push_back(condition.child2->text);
            exit = test.offset + uint32_t(kJumpSize);
            if (!program_.SpendWork(1)) return;
        }
        // Also covers a jump target with no statement, so `d` can be dereferenced below.
        if (!compared) continue;
        int64_t defaultStart = -1;
        // The jump after the last test is the no-match path. Into the bodies it names the default;
        // at or past the chain's start it means there is none. One that goes back to or before the
        // opening jump is left alone as not part of the switch.
        if (it != program_.end() && (*it)->code == kOpJump && (*it)->target > jump.offset) {
            if ((*it)->target < jump.target) defaultStart = (*it)->target;
            exit = (*it)->offset + uint32_t(kJumpSize);
            ++it;
        }
        // The value was kept in the register the chain compares.
        std::string valueText = compared->text;
        if (j != program_.begin()) {
            const StatementPos keep = std::prev(j);
            // Only a store directly before the jump, into the register being compared, is folded
            // into the switch header. Otherwise the header shows the compared text itself.
            if (IsLocalStore(**keep) && (*keep)->children[0]->text == compared->text) {
                valueText = (*keep)->children[1]->text;
                program_.SetKind(keep, SK_HIDDEN);
            }
        }
        for (StatementPos hide = d; hide != it; ++hide) program_.MakeBlock(hide, SK_HIDDEN, "");
        program_.MakeBlock(j, SK_SWITCH, JoinText({Keyword("switch"), "(", valueText, ")"}));
        // The bodies end where the chain starts, while the switch as a whole is left only after
        // the chain, at `exit`.
        jump.endOffset = (*d)->offset;
        jump.target = exit;
        WriteSwitchBodies(j, cases, defaultStart, (*d)->offset);
    }
}
