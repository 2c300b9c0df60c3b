/*
 * Hides Jumps that lead exactly where falling through would: one at offset 10 with target 15.
 */
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"

namespace kvx::as2 {

void HideJumpsToNextAction(StatementProgram& program)
{
    // A Jump record: code, length and offset.
    constexpr uint32_t kRecordSize = 5;
    for (Pos node = program.begin(); node != program.end(); ++node) {
        const CSWFStatement& statement = **node;
        // The 64-bit sum cannot wrap round to a small target.
        if (statement.code == kActionJump && uint64_t{statement.offset} + kRecordSize == statement.target)
            program.SetKind(node, SK_HIDDEN);
    }
}

} // namespace kvx::as2
