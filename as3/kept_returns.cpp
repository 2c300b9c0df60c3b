// Returns whose value the compiler kept in a register first: inside a catch
// block (and around an E4X filter) it stores the value, closes the scopes and
// returns the register. The source had one return of the value.
#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"
#include "script/source_text.h"

#include <algorithm>
#include <iterator>

void CAS3Decompiler::FoldKeptReturns()
{
    for (StatementPos s = statements_.begin(); s != statements_.end(); ++s) {
        if (!SpendPassWork(1)) return;
        CSWFStatement& store = **s;
        if (store.kind != SK_PLAIN || store.code != kStoreCode || store.children.size() != 2) continue;
        const int32_t index = store.children[0]->sourceRegister;
        const auto declaration = std::find_if(localDeclarations_.begin(), localDeclarations_.end(),
                                              [&](const auto& entry) { return entry.second.statement == &store; });
        // Only a temporary the store declares, with no conversion of its own
        // (convert_i before the store changes the value), and stored nowhere else.
        if (index < 0 || declaration == localDeclarations_.end() || localTypes_.count(uint32_t(index))) continue;
        const StatementPos r = FirstShown(std::next(s));
        if (r == statements_.end()) continue;
        CSWFStatement& exit = **r;
        if (exit.code != kOpReturnValue || exit.children.size() != 1 || !exit.children[0]->IsLocalRegister() ||
            exit.children[0]->sourceRegister != index)
            continue;
        // No other path may reach the return with another value.
        const auto from = branchTargets_.begin() + std::min<size_t>(store.target, branchTargets_.size());
        const auto to = branchTargets_.begin() + std::min<size_t>(size_t(exit.offset) + 1, branchTargets_.size());
        if (from < to && std::find(from, to, true) != to) continue;
        const bool storedElsewhere = std::any_of(statements_.begin(), statements_.end(), [&](const auto& other) {
            return other.get() != &store && other->code == kStoreCode && !other->children.empty() &&
                   other->children[0]->sourceRegister == index;
        });
        if (storedElsewhere) continue;

        localDeclarations_.erase(declaration);
        std::unique_ptr<CSWFOperand> value = std::move(store.children[1]);
        store.children.clear();
        store.code = kOpReturnValue;
        store.text = kvx::Keyword("return") + " " + value->text;
        store.children.push_back(std::move(value));
        SetKind(r, SK_HIDDEN);
    }
}
