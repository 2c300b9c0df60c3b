// The jumps left inside loops and switches after the loop and switch
// passes: a jump past the innermost block's end is a break, one back to its
// start or forward to its closing test a continue.
#include "as3/passes/structuring_passes.h"

#include "as3/opcode_codes.h"
#include "script/source_text.h"

#include <vector>

namespace kvx::as3 {

void StructureBreakContinue(StatementProgram& program)
{
    struct Block {
        uint32_t start;
        uint32_t end;
    };
    std::vector<Block> blocks;
    for (Pos d = program.begin(); d != program.end(); ++d) {
        CSWFStatement& statement = **d;
        while (!blocks.empty() && blocks.back().end < statement.offset) blocks.pop_back();
        // Before the if pass only loops and switches carry an end offset.
        if (statement.endOffset != 0 && statement.kind != SK_IF) blocks.push_back({statement.offset, statement.endOffset});
        // A hidden jump is a try's way out past its handlers, no exit of the loop.
        if (blocks.empty() || statement.code != kOpJump || statement.kind == SK_HIDDEN) continue;
        const Block& block = blocks.back();
        if (statement.IsForwardJump() && statement.target > block.end) {
            program.MakeBlock(d, SK_BREAK, Keyword("break") + ";");
            continue;
        }
        bool continues = statement.IsBackwardJump() && statement.target <= block.start;
        if (statement.IsForwardJump()) {
            if (!program.SpendWork(1)) return;
            // A jump to the loop's closing test.
            const Pos at = program.FirstShown(program.FirstAtOrAfter(d, statement.target));
            continues = at != program.end() && (*at)->offset == block.end;
        }
        if (continues) program.MakeBlock(d, SK_CONTINUE, Keyword("continue") + ";");
    }
}

} // namespace kvx::as3
