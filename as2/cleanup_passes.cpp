// The clean-up passes after the control-flow passes: increments and runs
// of assignments written shorter, goto followed by play written as
// gotoAndPlay, and the blocks the code left open closed at its end.
#include "as2/action_decompiler.h"

#include "script/expression_text.h"
#include "script/source_text.h"
#include "as2/action_codes.h"

#include <string_view>

namespace {

// The inside of "(a = 1);": "a = 1".
std::string_view Inside(std::string_view text) { return text.substr(1, text.size() - 3); }

bool IsGoto(uint16_t code) { return code == kActionGotoFrame || code == kActionGotoLabel || code == kActionGotoFrame2; }

} // namespace

bool CSWFActionDecompiler::IsParenthesizedAssignment(const CSWFStatement& statement)
{
    const std::string_view text(statement.text);
    return statement.code == kActionSetVariable && text.size() > 2 && text.starts_with("(") && text.ends_with(");");
}

// Member assignments reach here as SetVariable statements of the member
// path, so one rule writes x = ++x and o.m = ++o.m as ++x and ++o.m.
void CSWFActionDecompiler::CollapseAssignments()
{
    for (StatementList::iterator node = statementList.begin(); node != statementList.end(); ++node) {
        CSWFStatement& statement = **node;
        if (statement.code == kActionSetVariable && statement.children.size() >= 2 && statement.children[0] &&
            statement.children[1]) {
            const CSWFOperand& name = *statement.children[0];
            const CSWFOperand& value = *statement.children[1];
            if ((value.operatorCode == OP_INCREMENT || value.operatorCode == OP_DECREMENT) && value.child1 &&
                value.child1->text == name.text)
                statement.text = kvx::JoinText({value.text, ";"});
        }
        if (statement.kind == SK_HIDDEN || !IsParenthesizedAssignment(statement)) continue;
        // Assignments used as values, one after another, read as one comma expression.
        std::string joined(Inside(statement.text));
        StatementList::iterator next = std::next(node);
        for (; next != statementList.end() && IsParenthesizedAssignment(**next); ++next) {
            kvx::AppendCapped(joined, ", ");
            kvx::AppendCapped(joined, Inside((*next)->text));
            SetKind(next, SK_HIDDEN);
        }
        if (next == std::next(node)) continue;
        statement.text = kvx::JoinText({"(", joined, ");"});
        node = std::prev(next);
    }
}

void CSWFActionDecompiler::MergeGotoAndPlay()
{
    for (StatementList::iterator node = statementList.begin(); node != statementList.end(); ++node) {
        CSWFStatement& statement = **node;
        const StatementList::iterator next = std::next(node);
        if (!IsGoto(statement.code) || next == statementList.end() || (*next)->code != kActionPlay) continue;
        // Each goto's text is gotoAndStop(frame); or gotoAndPlay(frame);, the frame as a
        // source operand: a number, a quoted label, an expression.
        const std::string_view text(statement.text);
        const size_t open = text.find('(');
        if (open == std::string_view::npos || !text.ends_with(");")) continue;
        const std::string_view frame = text.substr(open + 1, text.size() - open - 3);
        statement.text = kvx::JoinText({kvx::Keyword("gotoAndPlay"), "(", frame, ");"});
        CSWFStatement& play = **next;
        SetKind(next, SK_HIDDEN);
        play.code = 0;
        play.text.clear();
    }
}

void CSWFActionDecompiler::CloseOpenBlocks()
{
    int tellTargets = 0;
    int ifFrameLoaded = 0;
    for (const auto& statement : statementList) {
        if (statement->code == kActionSetTarget || statement->code == kActionSetTarget2)
            tellTargets += statement->kind == SK_TELL_TARGET ? 1 : -1;
        if (statement->kind == SK_IF_FRAME_LOADED) ++ifFrameLoaded;
        if (statement->kind == SK_END_IF_FRAME_LOADED) --ifFrameLoaded;
    }
    // Before the last action, so a block left open ends inside the code.
    const uint32_t offset = ActionStart > 0 ? ActionStart - 1 : 0;
    for (int i = 0; i < tellTargets; ++i)
        InsertStatement(statementList.end(), SK_END_TELL_TARGET, kActionSetTarget, offset, "// End of TellTarget",
                        ActionStart);
    for (int i = 0; i < ifFrameLoaded; ++i)
        InsertStatement(statementList.end(), SK_END_IF_FRAME_LOADED, 0, offset, "// End of ifFrameLoaded",
                        ActionStart);
}
