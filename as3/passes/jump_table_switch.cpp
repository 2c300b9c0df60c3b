// A switch as newer compilers lay it out: a jump table (lookupswitch) right
// after the value, less the lowest case value, with the case bodies after it.
#include "as3/passes/structuring_passes.h"

#include "as3/as3_operand.h"
#include "as3/lookup_switch.h"
#include "as3/opcode_codes.h"
#include "as3/passes/switch_bodies.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace kvx::as3 {

void StructureJumpTableSwitch(StatementProgram& program, const As3DecodeFacts& facts)
{
    for (Pos w = program.begin(); w != program.end(); ++w) {
        CSWFStatement& lookup = **w;
        if (lookup.code != kOpLookupSwitch || lookup.kind != SK_PLAIN || lookup.children.empty()) continue;
        if (!program.SpendWork(1)) return;
        const As3LookupSwitch operands = facts.body.SwitchAt(lookup.offset);
        const uint32_t bodiesStart = uint32_t(operands.end);
        if (!operands.Complete() || !program.SpendWork(2 * operands.caseOffsets.size())) continue;
        const int64_t base = lookup.offset;
        const int64_t defaultTarget = base + operands.defaultOffset;
        int64_t end = defaultTarget;
        bool forward = defaultTarget >= bodiesStart;
        for (const int32_t offset : operands.caseOffsets) {
            forward = forward && base + offset >= bodiesStart;
            end = std::max(end, base + offset);
        }
        if (!forward || end > int64_t(facts.body.CodeSize())) continue;

        // A loop around the switch: its test and exit are no case bodies.
        int64_t limit = int64_t(facts.body.CodeSize());
        for (Pos it = program.begin(); it != w; ++it) {
            const CSWFStatement& loop = **it;
            if ((loop.kind == SK_WHILE || loop.kind == SK_FOR_IN || loop.kind == SK_DO) && loop.endOffset > base)
                limit = std::min<int64_t>(limit, loop.kind == SK_DO ? loop.endOffset : std::min(loop.target, loop.endOffset));
        }
        // The breaks jump past the last body.
        for (Pos it = std::next(w); it != program.end() && (*it)->offset < end; ++it) {
            if (!program.SpendWork(1)) return;
            const CSWFStatement& jump = **it;
            if (jump.code == kOpJump && jump.target > end && jump.target <= limit) end = jump.target;
        }

        // The value, less the lowest case value that compilers subtract.
        const CSWFOperand& index = *lookup.children.front();
        const CSWFOperand* value = &index;
        int64_t lowest = 0;
        if (IsIncrementNode(index)) {
            value = index.child1.get();
            lowest = index.operatorCode == OP_DECREMENT ? 1 : -1;
        } else if (index.operatorCode == OP_SUBTRACT && index.child1 && index.child2 && index.child1->IsPlainValue() &&
                   index.child1->valueType == VT_INTEGER) {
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
        const std::string valueText = value->text;
        program.MakeBlock(w, SK_SWITCH, JoinText({Keyword("switch"), "(", valueText, ")"}));
        lookup.endOffset = uint32_t(end);
        lookup.target = uint32_t(end);
        WriteSwitchBodies(program, w, cases, defaultTarget < end ? defaultTarget : -1, uint32_t(end));
    }
}

} // namespace kvx::as3
