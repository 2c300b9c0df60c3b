// E4X filters. Compilers expand source.(condition) into a loop: the source
// checked by checkfilter and kept in a local, an index and an empty
// XMLList, then for each item, with the item, if the condition holds the
// item is appended to the list. The loop folds back into the filter
// expression, stored where the list was.
#include "as3/passes/structuring_passes.h"

#include "as3/as3_operand.h"
#include "as3/opcode_codes.h"

#include <iterator>

namespace kvx::as3 {

void StructureXmlFilters(StatementProgram& program, const As3DecodeFacts& facts,
                         const As3LocalDeclarations& declarations)
{
    if (facts.filterSources.empty()) return;
    auto shown = [&program](Pos it) {
        while (it != program.end() && ((*it)->kind == SK_HIDDEN || ((*it)->kind == SK_PLAIN && (*it)->code == kOpLabel)))
            ++it;
        return it;
    };
    for (Pos source = program.begin(); source != program.end(); ++source) {
        CSWFStatement& keep = **source;
        if (keep.kind != SK_PLAIN || keep.children.size() < 2 || !facts.filterSources.count(keep.children[1].get()))
            continue;
        if (!program.SpendWork(8)) return;
        // The index, the list, then the loop over the kept source.
        const Pos index = shown(std::next(source));
        const Pos list = index == program.end() ? index : shown(std::next(index));
        const Pos loop = list == program.end() ? list : shown(std::next(list));
        if (loop == program.end() || (*list)->children.size() < 2 || (*loop)->kind != SK_FOR_IN) continue;
        const Pos with = shown(std::next(loop));
        const Pos test = with == program.end() ? with : shown(std::next(with));
        const Pos append = test == program.end() ? test : shown(std::next(test));
        if (append == program.end() || (*with)->kind != SK_WITH || (*test)->kind != SK_IF ||
            (*test)->children.empty() || (*append)->code != kOpSetProperty)
            continue;
        Pos end = shown(std::next(append));
        for (const StatementKind closing : {SK_END_IF, SK_END_WITH, SK_END_FOR}) {
            if (end == program.end() || (*end)->kind != closing) break;
            end = closing == SK_END_FOR ? std::next(end) : shown(std::next(end));
        }
        if (end != program.end() && (*std::prev(end))->kind != SK_END_FOR) continue;
        if (end == program.end() && program.Statements().back()->kind != SK_END_FOR) continue;

        const CSWFOperand& from = *keep.children[1];
        const std::string filter = (from.IsExpression() ? "(" + from.text + ")" : from.text) + ".(" +
                                   (*test)->children.front()->text + ")";
        CSWFStatement& result = **list;
        std::string target = DeclarationOf(declarations, result);
        if (target.empty()) target = result.children[0]->text;
        result.text = target + " = " + filter;
        // The stored value is the filter now, for the passes after this one.
        result.children[1] = MakeCappedAs3Operand(filter, VT_OBJECT, OF_EXPRESSION);
        // The filter's targets lie inside it: its code ends after the loop's test.
        result.target = (*loop)->endOffset + uint32_t(kJumpSize);
        program.SetKind(source, SK_HIDDEN);
        program.SetKind(index, SK_HIDDEN);
        for (Pos it = loop; it != end; ++it) program.MakeBlock(it, SK_HIDDEN, "");
    }
}

} // namespace kvx::as3
