// E4X filters. Compilers expand source.(condition) into a loop: the source
// checked by checkfilter and kept in a local, an index and an empty
// XMLList, then for each item, with the item, if the condition holds the
// item is appended to the list. The loop folds back into the filter
// expression, stored where the list was.
#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"
#include "script/source_text.h"

#include <iterator>

void CAS3Decompiler::HandleCheckFilter() { filterSources_.insert(&TopOperand()); }

void CAS3Decompiler::StructureXmlFilters()
{
    if (filterSources_.empty()) return;
    auto shown = [this](StatementPos it) {
        while (it != statements_.end() && ((*it)->kind == SK_HIDDEN || ((*it)->kind == SK_PLAIN && (*it)->code == kOpLabel)))
            ++it;
        return it;
    };
    for (StatementPos source = statements_.begin(); source != statements_.end(); ++source) {
        CSWFStatement& keep = **source;
        if (keep.kind != SK_PLAIN || keep.children.size() < 2 || !filterSources_.count(keep.children[1].get()))
            continue;
        if (!SpendPassWork(8)) return;
        // The index, the list, then the loop over the kept source.
        const StatementPos index = shown(std::next(source));
        const StatementPos list = index == statements_.end() ? index : shown(std::next(index));
        const StatementPos loop = list == statements_.end() ? list : shown(std::next(list));
        if (loop == statements_.end() || (*list)->children.size() < 2 || (*loop)->kind != SK_FOR_IN) continue;
        const StatementPos with = shown(std::next(loop));
        const StatementPos test = with == statements_.end() ? with : shown(std::next(with));
        const StatementPos append = test == statements_.end() ? test : shown(std::next(test));
        if (append == statements_.end() || (*with)->kind != SK_WITH || (*test)->kind != SK_IF ||
            (*test)->children.empty() || (*append)->code != kOpSetProperty)
            continue;
        StatementPos end = shown(std::next(append));
        for (const StatementKind closing : {SK_END_IF, SK_END_WITH, SK_END_FOR}) {
            if (end == statements_.end() || (*end)->kind != closing) break;
            end = closing == SK_END_FOR ? std::next(end) : shown(std::next(end));
        }
        if (end != statements_.end() && (*std::prev(end))->kind != SK_END_FOR) continue;
        if (end == statements_.end() && statements_.back()->kind != SK_END_FOR) continue;

        const CSWFOperand& from = *keep.children[1];
        const std::string filter = (from.IsExpression() ? "(" + from.text + ")" : from.text) + ".(" +
                                   (*test)->children.front()->text + ")";
        CSWFStatement& result = **list;
        std::string target = DeclarationOf(result);
        if (target.empty()) target = result.children[0]->text;
        result.text = target + " = " + filter;
        // The stored value is the filter now, for the passes after this one.
        result.children[1] = NewOperand(filter, VT_OBJECT, OF_EXPRESSION);
        // The filter's targets lie inside it: its code ends after the loop's test.
        result.target = (*loop)->endOffset + uint32_t(kJumpSize);
        SetKind(source, SK_HIDDEN);
        SetKind(index, SK_HIDDEN);
        for (StatementPos it = loop; it != end; ++it) MakeBlock(it, SK_HIDDEN, "");
    }
}
