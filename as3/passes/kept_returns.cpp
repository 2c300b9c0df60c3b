// Returns whose value the compiler kept in a register first: inside a catch
// block (and around an E4X filter) it stores the value, closes the scopes and
// returns the register. The source had one return of the value. A value
// read back at once is a local the source declared, except inside a try.
#include "as3/passes/structuring_passes.h"

#include "as3/opcode_codes.h"
#include "script/source_text.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace kvx::as3 {

void FoldKeptReturns(StatementProgram& program, const As3DecodeFacts& facts, As3LocalDeclarations& declarations)
{
    const std::vector<bool>& branchTargets = facts.branchTargets;
    // Counted once: asking per candidate made a long method quadratic.
    std::map<int32_t, size_t> storesInto;
    for (const auto& other : program.Statements())
        if (other->code == kStoreCode && !other->children.empty()) ++storesInto[other->children[0]->sourceRegister];
    for (Pos s = program.begin(); s != program.end(); ++s) {
        if (!program.SpendWork(1)) return;
        CSWFStatement& store = **s;
        if (store.kind != SK_PLAIN || store.code != kStoreCode || store.children.size() != 2) continue;
        const int32_t index = store.children[0]->sourceRegister;
        if (!IsStoreIntoRegister(store, index)) continue;
        // Only a temporary the store declares, with no conversion of its own
        // (convert_i before the store changes the value), and stored nowhere else.
        const auto declaration = declarations.find(uint32_t(index));
        if (declaration == declarations.end() || declaration->second.statement != &store ||
            facts.localTypes.count(uint32_t(index)) || storesInto[index] != 1)
            continue;
        const Pos r = program.FirstShown(std::next(s));
        if (r == program.end()) continue;
        CSWFStatement& exit = **r;
        if (exit.code != kOpReturnValue || exit.children.size() != 1 || !exit.children[0]->IsLocalRegister() ||
            exit.children[0]->sourceRegister != index)
            continue;
        // Read back at once (setlocal, getlocal, returnvalue) it is a local of
        // the source's, but inside a try that is how a return keeps its value.
        const std::vector<As3Instruction>& instructions = facts.body.Instructions();
        const size_t at = facts.body.IndexAt(store.offset);
        const bool insideTry = std::any_of(facts.handlers.begin(), facts.handlers.end(), [&](const AS3ExceptionInfo& h) {
            return store.offset >= h.from && store.offset < h.to;
        });
        if (!insideTry && at + 2 < instructions.size() && instructions[at].offset == store.offset &&
            facts.body.LocalReadOf(instructions[at + 1]) == index && instructions[at + 2].offset == exit.offset)
            continue;
        // No other path may reach the return with another value.
        const auto from = branchTargets.begin() + std::min<size_t>(store.target, branchTargets.size());
        const auto to = branchTargets.begin() + std::min<size_t>(size_t(exit.offset) + 1, branchTargets.size());
        if (from < to) {
            if (!program.SpendWork(uint64_t(to - from))) return;
            if (std::find(from, to, true) != to) continue;
        }

        declarations.erase(declaration);
        std::unique_ptr<CSWFOperand> value = std::move(store.children[1]);
        store.children.clear();
        store.code = kOpReturnValue;
        store.text = Keyword("return") + " " + value->text;
        store.children.push_back(std::move(value));
        program.SetKind(r, SK_HIDDEN);
    }
}

} // namespace kvx::as3
