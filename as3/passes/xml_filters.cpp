// E4X filters. Compilers expand source.(condition) into a loop: the source
// checked by checkfilter and kept in a local, an index and an empty
// XMLList, then for each item, with the item, if the condition holds the
// item is appended to the list. The loop folds back into the filter
// expression, stored where the list was.
#include "as3/passes/structuring_passes.h"

#include "as3/as3_operand.h"
#include "as3/opcode_codes.h"

#include <cctype>
#include <iterator>
#include <unordered_map>

namespace kvx::as3 {
namespace {

// A filter folded into the store of its list register, which the code after
// it reads once: x.(a).b.(c), for each (v in x.(a)), var list = x.(a).
struct FoldedFilter {
    std::string reg;
    std::string text;
    Pos store;
    Pos first;  // the source store of the chain's first filter
};

// The list stores folded filters left, with their filters.
using FoldedLists = std::unordered_map<const CSWFStatement*, std::string>;

bool StoresLocal(const CSWFStatement& statement)
{
    return statement.children.size() == 2 && IsStoreIntoRegister(statement, statement.children[0]->sourceRegister);
}

// The text with a leading register name replaced by the filter it holds; "" when it does not start with it.
std::string ReadThrough(const FoldedFilter& folded, const std::string& text)
{
    if (folded.reg.empty() || !text.starts_with(folded.reg)) return {};
    const std::string rest = text.substr(folded.reg.size());
    if (!rest.empty() && rest.front() != '.' && rest.front() != '[') return {};
    return folded.text + rest;
}

// The store's "var name:type" when it declares its register, or when the
// statement that did is one a filter's loop folded away.
std::string DeclarationFor(const As3LocalDeclarations& declarations, const CSWFStatement& store)
{
    std::string declaration = DeclarationOf(declarations, store);
    const auto found = declarations.find(uint32_t(store.children[0]->sourceRegister));
    if (declaration.empty() && store.children[0]->sourceRegister >= 0 && found != declarations.end() &&
        found->second.statement && found->second.statement->kind == SK_HIDDEN && !found->second.scopeHolder)
        declaration = DeclarationOf(declarations, *found->second.statement);
    return declaration;
}

void SetStoredValue(CSWFStatement& store, const As3LocalDeclarations& declarations, const std::string& value)
{
    std::string target = DeclarationFor(declarations, store);
    if (target.empty()) target = store.children[0]->text;
    store.text = target + " = " + value;
    store.children[1] = MakeCappedAs3Operand(value, VT_OBJECT, OF_EXPRESSION);
}

// The statement keeps the source of a filter in its register.
bool IsFilterSource(const CSWFStatement& statement, const As3DecodeFacts& facts)
{
    return statement.kind == SK_PLAIN && statement.children.size() >= 2 &&
           facts.filterSources.contains(statement.children[1].get());
}

// Where the register's name stands whole in the text from `from` on; npos when nowhere.
size_t FindRegister(const std::string& text, const std::string& reg, size_t from = 0)
{
    const auto identifier = [](char c) { return std::isalnum(uint8_t(c)) || c == '_' || c == '$'; };
    for (size_t at = text.find(reg, from); at != std::string::npos; at = text.find(reg, at + 1)) {
        const size_t end = at + reg.size();
        if ((at == 0 || !identifier(text[at - 1])) && (end == text.size() || !identifier(text[end]))) return at;
    }
    return std::string::npos;
}

// Whether a shown statement other than those two names the register.
bool NamedElsewhere(StatementProgram& program, const std::string& reg, Pos except, Pos alsoExcept)
{
    for (Pos it = program.begin(); it != program.end(); ++it)
        if (it != except && it != alsoExcept && (*it)->kind != SK_HIDDEN &&
            FindRegister((*it)->text, reg) != std::string::npos)
            return true;
    return false;
}

// Whether a shown statement after `from`, other than `except`, reads the
// register before a store gives it another value.
bool ReadAgain(StatementProgram& program, const std::string& reg, Pos from, Pos except)
{
    for (Pos it = std::next(from); it != program.end(); ++it) {
        if (it == except || (*it)->kind == SK_HIDDEN) continue;
        const CSWFStatement& statement = **it;
        if (StoresLocal(statement) && statement.children[0]->text == reg)
            return FindRegister(statement.children[1]->text, reg) != std::string::npos;
        if (FindRegister(statement.text, reg) != std::string::npos) return true;
    }
    return false;
}

// A for each's index starts at 0 before its object is worked out: with the
// filter in the loop's head the store has nothing left to do.
void HideLoopIndex(StatementProgram& program, Pos first)
{
    Pos before = first;
    do {
        if (before == program.begin()) return;
        --before;
    } while ((*before)->kind == SK_HIDDEN);
    const CSWFStatement& index = **before;
    if (!StoresLocal(index) || !index.children[1]->IsPlainValue() || index.children[1]->text != "0") return;
    if (!NamedElsewhere(program, index.children[0]->text, before, before)) program.SetKind(before, SK_HIDDEN);
}

// The list register read by the store right after the filter's loop takes
// the filter instead; a for each over that store's register takes it in its head.
void ReadListOnce(StatementProgram& program, const As3LocalDeclarations& declarations, FoldedFilter& folded,
                  Pos next, Pos after)
{
    if (next == program.end()) return;
    if (!StoresLocal(**next) || (*next)->children[1]->text != folded.reg) {
        // Compilers work a filter out before the statement that reads it: the
        // one read there goes back in its place.
        std::string& text = (*next)->text;
        const size_t at = FindRegister(text, folded.reg);
        if ((*next)->kind != SK_PLAIN || at == std::string::npos ||
            FindRegister(text, folded.reg, at + 1) != std::string::npos)
            return;
        if (NamedElsewhere(program, folded.reg, next, folded.store)) return;
        program.SetKind(folded.store, SK_HIDDEN);
        text.replace(at, folded.reg.size(), folded.text);
        folded = {};
        return;
    }
    CSWFStatement& copy = **next;
    program.SetKind(folded.store, SK_HIDDEN);
    const std::string reg = copy.children[0]->text;
    const std::string tail = " " + reg + ")";
    if (after != program.end() && (*after)->kind == SK_FOR_IN && !(*after)->children.empty() &&
        (*after)->children.front()->child2 && (*after)->children.front()->child2->text == reg &&
        (*after)->text.ends_with(tail)) {
        CSWFStatement& loop = **after;
        loop.text = loop.text.substr(0, loop.text.size() - tail.size()) + " " + folded.text + ")";
        loop.children.front()->child2 = MakeCappedAs3Operand(folded.text, VT_OBJECT, OF_EXPRESSION);
        program.SetKind(next, SK_HIDDEN);
        HideLoopIndex(program, folded.first);
        folded = {};
        return;
    }
    SetStoredValue(copy, declarations, folded.text);
    folded = {reg, folded.text, next, folded.first};
}

// A filter's condition that holds a filter of its own (x.(y.(c).length() > 1))
// reads the inner filter's list, stored just before the test; the inner
// filter goes back into the condition. "" when the test reads no such list.
std::string ConditionWithInnerFilter(StatementProgram& program, const FoldedLists& lists, Pos store, Pos test)
{
    const auto inner = lists.find(store->get());
    if (inner == lists.end() || test == program.end() || (*test)->kind != SK_IF || (*test)->children.empty())
        return {};
    std::string condition = (*test)->children.front()->text;
    const std::string& reg = (*store)->children[0]->text;
    const size_t at = FindRegister(condition, reg);
    if (at == std::string::npos || FindRegister(condition, reg, at + 1) != std::string::npos) return {};
    condition.replace(at, reg.size(), inner->second);
    return condition;
}

// One walk over the statements, folding every filter whose loop is plain;
// false when none folded.
bool FoldFilters(StatementProgram& program, const As3DecodeFacts& facts, const As3LocalDeclarations& declarations,
                 FoldedLists& lists)
{
    auto shown = [&program](Pos it) {
        while (it != program.end() && ((*it)->kind == SK_HIDDEN || ((*it)->kind == SK_PLAIN && (*it)->code == kOpLabel)))
            ++it;
        return it;
    };
    bool any = false;
    FoldedFilter folded;
    for (Pos source = program.begin(); source != program.end(); ++source) {
        CSWFStatement& keep = **source;
        if (!IsFilterSource(keep, facts)) {
            // Only the code right after a filter reads its list through.
            if (source != folded.store && keep.kind != SK_HIDDEN && keep.code != kOpLabel) folded = {};
            continue;
        }
        if (!program.SpendWork(8)) return any;
        // The index, the list, then the loop over the kept source.
        const Pos index = shown(std::next(source));
        const Pos list = index == program.end() ? index : shown(std::next(index));
        const Pos loop = list == program.end() ? list : shown(std::next(list));
        if (loop == program.end() || (*list)->children.size() < 2 || (*loop)->kind != SK_FOR_IN) continue;
        const Pos with = shown(std::next(loop));
        Pos test = with == program.end() ? with : shown(std::next(with));
        const Pos innerList = test;
        std::string condition;
        if (test != program.end()) {
            test = shown(std::next(innerList));
            condition = ConditionWithInnerFilter(program, lists, innerList, test);
            if (condition.empty()) test = innerList;
        }
        const Pos append = test == program.end() ? test : shown(std::next(test));
        if (append == program.end() || (*with)->kind != SK_WITH || (*test)->kind != SK_IF ||
            (*test)->children.empty() || (*append)->code != kOpSetProperty)
            continue;
        if (condition.empty()) condition = (*test)->children.front()->text;
        Pos end = shown(std::next(append));
        for (const StatementKind closing : {SK_END_IF, SK_END_WITH, SK_END_FOR}) {
            if (end == program.end() || (*end)->kind != closing) break;
            end = closing == SK_END_FOR ? std::next(end) : shown(std::next(end));
        }
        if (end != program.end() && (*std::prev(end))->kind != SK_END_FOR) continue;
        if (end == program.end() && program.Statements().back()->kind != SK_END_FOR) continue;

        const CSWFOperand& from = *keep.children[1];
        std::string sourceText = ReadThrough(folded, from.text);
        // A list the code reads again later stays in its local.
        if (!sourceText.empty() && ReadAgain(program, folded.reg, folded.store, source)) sourceText.clear();
        const Pos first = sourceText.empty() ? source : folded.first;
        if (!sourceText.empty()) program.SetKind(folded.store, SK_HIDDEN);
        else sourceText = from.IsExpression() ? "(" + from.text + ")" : from.text;
        const std::string filter = sourceText + ".(" + condition + ")";
        program.SetKind(source, SK_HIDDEN);
        program.SetKind(index, SK_HIDDEN);
        for (Pos it = loop; it != end; ++it) program.MakeBlock(it, SK_HIDDEN, "");
        CSWFStatement& result = **list;
        // The stored value is the filter now, for the passes after this one.
        SetStoredValue(result, declarations, filter);
        // The filter's targets lie inside it: its code ends after the loop's test.
        result.target = (*loop)->endOffset + uint32_t(kJumpSize);
        folded = {result.children[0]->text, filter, list, first};
        lists[list->get()] = filter;
        any = true;
        // A filter of this one's list reads it through when it is folded.
        const Pos next = shown(end);
        if (next != program.end() && IsFilterSource(**next, facts)) continue;
        ReadListOnce(program, declarations, folded, next, next == program.end() ? next : shown(std::next(next)));
    }
    return any;
}

} // namespace

void StructureXmlFilters(StatementProgram& program, const As3DecodeFacts& facts,
                         const As3LocalDeclarations& declarations)
{
    if (facts.filterSources.empty()) return;
    // An inner filter folds in one walk, the filter around it in the next.
    FoldedLists lists;
    while (FoldFilters(program, facts, declarations, lists)) {
    }
}

} // namespace kvx::as3
