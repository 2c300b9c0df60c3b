/*
 * Joins a goto and the Play directly after it into one gotoAndPlay call, reusing the frame text of
 * the goto. The Play stays in the list, hidden and emptied; a goto whose text has another shape is
 * left alone.
 */
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>
#include <string_view>

namespace kvx::as2 {

void MergeGotoAndPlay(StatementProgram& program)
{
    auto isGoto = [](uint16_t code) {
        return code == kActionGotoFrame || code == kActionGotoLabel || code == kActionGotoFrame2;
    };
    for (Pos node = program.begin(); node != program.end(); ++node) {
        CSWFStatement& statement = **node;
        const Pos next = std::next(node);
        if (!isGoto(statement.code) || next == program.end() || (*next)->code != kActionPlay) continue;
        // Each goto's text is gotoAndStop(frame); or gotoAndPlay(frame);, the frame as a
        // source operand: a number, a quoted label, an expression.
        const std::string_view text(statement.text);
        const size_t open = text.find('(');
        if (open == std::string_view::npos || !text.ends_with(");")) continue;
        // The 3 stands for the opening parenthesis and the closing ");": "gotoAndStop(5);" has 15
        // characters with the parenthesis at 11, which leaves one character, "5".
        const std::string_view frame = text.substr(open + 1, text.size() - open - 3);
        statement.text = JoinText({Keyword("gotoAndPlay"), "(", frame, ");"});
        CSWFStatement& play = **next;
        program.SetKind(next, SK_HIDDEN);
        play.code = 0;
        play.text.clear();
    }
}

} // namespace kvx::as2
