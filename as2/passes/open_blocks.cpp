/*
 * Counts the tellTarget and ifFrameLoaded blocks still open after the whole list and appends one
 * end statement for each, the tellTarget ends first.
 */
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"

namespace kvx::as2 {

void CloseOpenBlocks(StatementProgram& program, uint32_t lastActionStart)
{
    int tellTargets = 0;
    int ifFrameLoaded = 0;
    for (const auto& statement : program.Statements()) {
        // A SetTarget action not marked as an opening counts as a close: two openings and one
        // close leave one end to add.
        if (statement->code == kActionSetTarget || statement->code == kActionSetTarget2)
            tellTargets += statement->kind == SK_TELL_TARGET ? 1 : -1;
        if (statement->kind == SK_IF_FRAME_LOADED) ++ifFrameLoaded;
        if (statement->kind == SK_END_IF_FRAME_LOADED) --ifFrameLoaded;
    }
    // Before the last action, so a block left open ends inside the code.
    const uint32_t offset = lastActionStart > 0 ? lastActionStart - 1 : 0;
    for (int i = 0; i < tellTargets; ++i)
        program.Insert(program.end(), SK_END_TELL_TARGET, kActionSetTarget, offset, "// End of TellTarget",
                       lastActionStart);
    for (int i = 0; i < ifFrameLoaded; ++i)
        program.Insert(program.end(), SK_END_IF_FRAME_LOADED, 0, offset, "// End of ifFrameLoaded", lastActionStart);
}

} // namespace kvx::as2
