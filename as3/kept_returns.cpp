// Returns whose value the compiler kept in a register first: inside a catch
// block (and around an E4X filter) it stores the value, closes the scopes and
// returns the register. The source had one return of the value.
#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"
#include "script/source_text.h"

#include <algorithm>
#include <iterator>
#include <map>

void CAS3Decompiler::FoldKeptReturns()
{
    // Counted once: asking per candidate made a long method quadratic.
    std::map<int32_t, size_t> storesInto;
    for (const auto& other : statements_)
        if (other->code == kStoreCode && !other->children.empty()) ++storesInto[other->children[0]->sourceRegister];
    for (StatementPos s = statements_.begin(); s != statements_.end(); ++s) {
        if (!SpendPassWork(1)) return;
        CSWFStatement& store = **s;
        if (store.kind != SK_PLAIN || store.code != kStoreCode || store.children.size() != 2) continue;
        const int32_t index = store.children[0]->sourceRegister;
        if (!IsStoreIntoRegister(store, index)) continue;
        // Only a temporary the store declares, with no conversion of its own
        // (convert_i before the store changes the value), and stored nowhere else.
        const auto declaration = localDeclarations_.find(uint32_t(index));
        if (declaration == localDeclarations_.end() || declaration->second.statement != &store ||
            localTypes_.count(uint32_t(index)) || storesInto[index] != 1)
            continue;
        const StatementPos r = FirstShown(std::next(s));
        if (r == statements_.end()) continue;
        CSWFStatement& exit = **r;
        if (exit.code != kOpReturnValue || exit.children.size() != 1 || !exit.children[0]->IsLocalRegister() ||
            exit.children[0]->sourceRegister != index)
            continue;
        // No other path may reach the return with another value.
        const auto from = branchTargets_.begin() + std::min<size_t>(store.target, branchTargets_.size());
        const auto to = branchTargets_.begin() + std::min<size_t>(size_t(exit.offset) + 1, branchTargets_.size());
        if (from < to) {
            if (!SpendPassWork(uint64_t(to - from))) return;
            if (std::find(from, to, true) != to) continue;
        }

        localDeclarations_.erase(declaration);
        std::unique_ptr<CSWFOperand> value = std::move(store.children[1]);
        store.children.clear();
        store.code = kOpReturnValue;
        store.text = kvx::Keyword("return") + " " + value->text;
        store.children.push_back(std::move(value));
        SetKind(r, SK_HIDDEN);
    }
}
