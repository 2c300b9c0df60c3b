// The ends of finally blocks, at the lookupswitch dispatch compilers put
// after them, and the stores of a caught value into its register and into
// the catch scope, which the source does not show.
#include "as3/passes/structuring_passes.h"

#include "as3/opcode_codes.h"
#include "script/source_text.h"

#include <iterator>

namespace kvx::as3 {

void StructureFinally(StatementProgram& program, const SwitchOpenings& openings, EndedFinallyBlocks& ended)
{
    for (Pos s = program.begin(); s != program.end(); ++s) {
        CSWFStatement& statement = **s;
        if (statement.kind == SK_CATCH) {
            // The stores of the caught value into its register and into the catch scope.
            Pos store = std::next(s);
            if (store != program.end() && (*store)->code == kOpSetLocal) {
                program.SetKind(store, SK_HIDDEN);
                ++store;
                if (store != program.end() && (*store)->code == kOpSetSlot) program.SetKind(store, SK_HIDDEN);
            }
            continue;
        }
        if (statement.code != kOpLookupSwitch) continue;
        // The dispatch that ends a finally block; a finally ends once.
        Pos found = s;
        do {
            if (!program.SpendWork(1)) return;
            found = program.LastOfKindsBefore(found, {SK_FINALLY});
        } while (found != program.end() && ended.count(found->get()));
        if (found == program.end() || found == program.begin()) continue;
        // A recognised switch inside or after the finally block is a block of its own.
        if (const auto opening = openings.find(&statement);
            opening != openings.end() && program.Precedes(found, opening->second))
            continue;
        ended.insert(found->get());
        for (Pos it = std::next(found); it != s; ++it) {
            const bool endsCatch = (*it)->kind == SK_END_CATCH;
            program.SetKind(it, SK_HIDDEN);
            (*it)->code = 0;
            (*it)->text.clear();
            if (endsCatch) break;
        }
        program.SetKind(s, SK_END_FINALLY);
        statement.code = kBlockCode;
        statement.text = Comment("// end finally");
    }
}

} // namespace kvx::as3
