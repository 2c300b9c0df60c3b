// Branches that leave a loop or a switch: a conditional branch to a loop's
// exit is "if (c) break;", to its test "if (c) continue;", and a branch out
// of an outer loop names that loop's label. Without this pass such a branch
// would become an if around the rest of the body, which loses the exit.
#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>
#include <vector>

namespace {

using kvx::Comment;
using kvx::JoinText;
using kvx::Keyword;

} // namespace

void CAS3Decompiler::StructureLoopExits()
{
    struct Block {
        StatementPos opener;
        uint32_t start;
        uint32_t end;
        uint32_t exit;
        int64_t continueAt;  // -1: not known
        bool isLoop;
        std::string label;
    };
    std::vector<Block> blocks;
    for (StatementPos s = statements_.begin(); s != statements_.end(); ++s) {
        const CSWFStatement& statement = **s;
        const StatementKind kind = statement.kind;
        if (kind == SK_WHILE || kind == SK_FOR_IN || kind == SK_DO)
            blocks.push_back({s, statement.offset, statement.endOffset, statement.endOffset + uint32_t(kJumpSize),
                              kind == SK_DO && statement.target == UINT32_MAX ? -1 : int64_t{statement.target}, true,
                              ""});
        else if (kind == SK_SWITCH)
            blocks.push_back({s, statement.offset, statement.endOffset, statement.target, -1, false, ""});
    }
    if (blocks.empty()) return;

    int labels = 0;
    for (StatementPos d = statements_.begin(); d != statements_.end(); ++d) {
        CSWFStatement& branch = **d;
        const bool conditional = branch.IsConditionalBranch() && !branch.children.empty();
        if (!conditional && branch.code != kOpJump) continue;
        if (!SpendPassWork(blocks.size())) return;
        // The blocks around the branch, innermost last (openers come in list order).
        std::vector<Block*> around;
        for (Block& block : blocks)
            if (block.start < branch.offset && branch.offset < block.end) around.push_back(&block);
        if (around.empty()) continue;

        std::string keyword;
        Block* named = nullptr;
        bool innermostBreakable = true;
        bool innermostLoop = true;
        for (auto it = around.rbegin(); it != around.rend() && keyword.empty(); ++it) {
            Block& block = **it;
            if (branch.target == block.exit) {
                keyword = "break";
                if (!innermostBreakable) named = &block;
            } else if (block.isLoop && block.continueAt >= 0 && branch.target == block.continueAt &&
                       branch.IsForwardJump()) {
                keyword = "continue";
                if (!innermostLoop) named = &block;
            }
            innermostBreakable = false;
            if (block.isLoop) innermostLoop = false;
        }
        if (keyword.empty()) continue;
        std::string text = Keyword(keyword);
        if (named) {
            if (named->label.empty()) {
                named->label = "label" + std::to_string(++labels);
                InsertStatement(named->opener, SK_PLAIN, kOpLabel, (*named->opener)->offset, named->label + ":",
                                (*named->opener)->offset);
            }
            text += " " + named->label;
        }
        text += ";";
        const StatementKind exitKind = keyword == "break" ? SK_BREAK : SK_CONTINUE;
        if (!conditional) {
            MakeBlock(d, exitKind, std::move(text));
            continue;
        }
        // The branch is taken when its condition holds: if (c) break;
        branch.children.front() = CSWFOperand::Simplify(std::move(branch.children.front()));
        MakeBlock(d, SK_IF, JoinText({Keyword("if"), " (", branch.children.front()->text, ")"}));
        branch.endOffset = branch.offset;
        const StatementPos after = std::next(d);
        InsertStatement(after, exitKind, 0, branch.offset, std::move(text), branch.target);
        InsertStatement(after, SK_END_IF, 0, branch.offset, Comment("// end if"), branch.target);
    }
}
